#pragma once
// The ids of Wayledger.exe's own resources, read by the resource scripts and by the C++ code
// alike; plain macros, because the resource compiler only understands those. The manifest is
// CREATEPROCESS_MANIFEST_RESOURCE_ID of type RT_MANIFEST, both from the Windows headers.

// Icon group: the window class's icon and the notification-area icon.
#define ICON_RESOURCE_ID 1

// The road catalog container, of type RT_RCDATA, in English (United States).
#define CATALOG_RESOURCE_ID 2

// The county and state outlines of the state map, of type RT_RCDATA, in English (United States).
#define OUTLINE_RESOURCE_ID 3

// The states' outlines with their index, for cutting recorded drives at state lines, of type
// RT_RCDATA, in English (United States).
#define STATE_LINES_RESOURCE_ID 4

#pragma once
// What shows that a GPX file is a sheet Wayledger saved: the creator its writer puts on the
// root, or a track named as its writer names one. Such a file is never read as a recording,
// even changed or damaged: it goes to the saved-sheet reader, whose reason the user reads.
#include <string_view>

#include "drive/recording_reader.h"

// "Wayledger", as the writer's document start carries it.
std::string_view wayledgerCreator();

// A name of the writer's form: a state's postal code, " / ", then anything ("MT / I-90").
bool isSavedTrackName(std::string_view nameUtf8);

// Both, for the recording reader.
OwnFileMarks wayledgerFileMarks();

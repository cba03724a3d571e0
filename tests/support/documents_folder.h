#pragma once
// The Documents folder that saves go to during a test. Natively HOME points at a scratch
// folder for the test's duration; under Wine it is the private prefix's own Documents folder,
// C:\users\<user>\Documents, or, for the tests that take it away, wherever the shell folder
// is redirected (those run in a prefix of their own).
#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/scope_objects.h"
#endif

#include "platform/platform.h"
#include "tests/support/scratch_folder.h"

// Natively: HOME is replaced until destruction. `documents` says what HOME/Documents is.
enum class DocumentsShape { Folder, Missing, FileInTheWay, Refusing, NoHome };

#ifndef _WIN32
struct HomeRedirect {
    ScratchFolder scratch;
    std::optional<std::string> oldHome;
    fs::path documents = scratch.path / "home" / "Documents";  // where the save looks
    explicit HomeRedirect(DocumentsShape shape) {
        if (const char* home = std::getenv("HOME"))
            oldHome = home;
        const fs::path home = documents.parent_path();
        fs::create_directories(home);
        switch (shape) {
            case DocumentsShape::Folder:
                fs::create_directory(documents);
                break;
            case DocumentsShape::Missing:
                break;
            case DocumentsShape::FileInTheWay:
                writeBytes(documents, "not a folder");
                break;
            case DocumentsShape::Refusing:
                // A sysfs folder refuses new files even to root, unlike a folder without
                // write permission.
                fs::create_directory_symlink("/sys/kernel", documents);
                break;
            case DocumentsShape::NoHome:
                unsetenv("HOME");
                return;
        }
        setenv("HOME", home.c_str(), 1);
    }
    ~HomeRedirect() {
        if (oldHome)
            setenv("HOME", oldHome->c_str(), 1);
        else
            unsetenv("HOME");
    }
};
#else
// Points the Documents shell folder of the prefix somewhere else until destruction.
struct ShellFolderRedirect {
    static constexpr const wchar_t* KEY =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    ScratchFolder scratch;
    std::wstring oldValue;
    fs::path documents;  // where the save looks
    explicit ShellFolderRedirect(DocumentsShape shape) {
        wchar_t old[1024] = {};
        DWORD size = sizeof old - sizeof(wchar_t);
        RegGetValueW(HKEY_CURRENT_USER, KEY, L"Personal", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                     nullptr, old, &size);
        oldValue = old;
        std::wstring target;
        switch (shape) {
            case DocumentsShape::Folder:
                target = (scratch.path / "Documents").wstring();
                fs::create_directory(target);
                break;
            case DocumentsShape::Missing:
            case DocumentsShape::NoHome:
                target = (scratch.path / "Documents").wstring();
                break;
            case DocumentsShape::FileInTheWay:
                target = (scratch.path / "Documents").wstring();
                writeBytes(target, "not a folder");
                break;
            case DocumentsShape::Refusing:
                // Z: is the Unix root: a sysfs folder refuses new files even to root.
                target = L"Z:\\sys\\kernel";
                break;
        }
        documents = target;
        set(target);
    }
    ~ShellFolderRedirect() { set(oldValue); }
    static void set(const std::wstring& value) {
        RegistryKey shellFolders;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, KEY, 0, KEY_SET_VALUE, &shellFolders.key) !=
            ERROR_SUCCESS)
            return;
        RegSetValueExW(shellFolders.key, L"Personal", 0, REG_EXPAND_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
};
#endif

// Where a test's saves go: natively a fresh folder, under Wine the prefix's Documents.
struct TestDocuments {
#ifndef _WIN32
    HomeRedirect home{DocumentsShape::Folder};
#endif
    fs::path folder;
    WideString folderText;
    TestDocuments() {
        EXPECT_TRUE(platform::documentsFolder(folderText));
        folder = pathOf(folderText);
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
};

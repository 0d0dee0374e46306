#pragma once
// AppState: what the whole run of the tool shares, built once at start-up and owned by the
// application object: the program folder, the folders under it and the language library. The
// main window is handed it and passes on what each of its windows needs (the pages and dialogs
// get a SkinContext); nothing reads these from a global.
#include <string>

#include "framework/LanguageLibrary.h"

class AppState {
public:
    // Folder of the running executable ending in a backslash, of any length; empty when it
    // cannot be found.
    static std::wstring executableFolder();

    // Works from `programFolder` (a backslash is added when it lacks one) and loads "lan.dll"
    // from it for as long as the state lives. A folder too long for the platform's older file
    // calls is used by its short form where the volume has one. An empty folder leaves every
    // folder empty and loads no library, so nothing is looked up in the current directory.
    explicit AppState(const std::wstring& programFolder);
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    const std::wstring& programFolder() const { return m_programFolder; }
    // programFolder + "skins\": the skin files of every window.
    const std::wstring& skinsFolder() const { return m_skinsFolder; }
    // programFolder + "config\": the data folder, where macro files and profile files go.
    const std::wstring& configFolder() const { return m_configFolder; }

private:
    std::wstring m_programFolder;
    std::wstring m_skinsFolder;
    std::wstring m_configFolder;
    LanguageLibrary::Scope m_language;
};

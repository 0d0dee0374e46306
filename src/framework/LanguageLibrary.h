#pragma once
// The language library "lan.dll" beside the executable: every user-visible text of the windows is
// loaded from its string table by number.
//
// The library is mapped as a data file (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE):
// only its resources are read, so no code from a file next to the executable ever runs. A missing
// or unreadable library leaves the handle empty and every text empty; the windows keep working.
//
// The application holds the library for its run through a LanguageLibrary::Scope; the mapped
// module itself has an owner that frees it on unload and, at the latest, when the process ends.
//
// All functions run on the user-interface thread.
#include <windows.h>

#include <string>

class LanguageLibrary {
public:
    // Size of the buffers texts are loaded into; longer texts are cut to kTextCapacity - 1.
    static constexpr int kTextCapacity = 520;

    // Loads the library from a program folder for as long as the scope lives and unloads it when
    // the scope ends.
    class Scope {
    public:
        explicit Scope(const std::wstring& programFolder) { load(programFolder.c_str()); }
        ~Scope() { unload(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Maps programFolder + "lan.dll" (programFolder normally ends in a backslash; one is added
    // when it does not). A library that was loaded before is freed first; a null or empty folder
    // loads nothing. Returns true when the library is now loaded.
    static bool load(const wchar_t* programFolder);

    // Frees the library and clears the handle; harmless when nothing is loaded.
    static void unload();

    // Module handle of the mapped library, or nullptr.
    static HMODULE handle();

    // Text number id, cut to kTextCapacity - 1 characters; empty when the library is missing or
    // has no such number.
    static std::wstring text(UINT id);

    // Text number id into buf (cap characters including the terminator), cut to fit and always
    // terminated; an empty text when the library is missing or has no such number. Does nothing
    // when buf is nullptr or cap is not positive.
    static void loadInto(UINT id, wchar_t* buf, int cap);

private:
    // The one owner of the mapped module: FreeLibrary when it is replaced or destroyed.
    class Module {
    public:
        Module() = default;
        ~Module() { reset(); }
        Module(const Module&) = delete;
        Module& operator=(const Module&) = delete;
        HMODULE get() const { return m_module; }
        void reset(HMODULE module = nullptr);

    private:
        HMODULE m_module = nullptr;
    };

    static Module module_;
};

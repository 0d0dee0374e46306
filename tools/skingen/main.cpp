// Draws the skins folder and the executable's pictures. Usage:
//   skingen <skins folder> <art folder> <JPEG staging folder> [--expect <file name>...]
// Pictures named ".jpg" are written as "<name>.bmp" into the staging folder; the build converts
// them. With --expect, the names written (relative to the skins or art folder) must be exactly
// the names given.
// Every picture is checked against what the program expects of it; any fault ends the run with
// exit status 1 before or instead of writing the files concerned.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "DialogArt.h"
#include "AdvancedPageArt.h"
#include "ButtonPageArt.h"
#include "MainWindowArt.h"
#include "PageArt.h"
#include "ResourceArt.h"

namespace {

std::string folderPath(const char* arg) {
    std::string path = arg;
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The pages cover the main window's page area: the edge of their normal screens must match what
// the main window draws there, or a seam shows while a page is being created.
void checkPagesMatchMain(const SkinWindow& main, const SkinWindow& page,
                         std::vector<std::string>& problems) {
    const SkinRect area = MainWindowArt::pageArea();
    if (page.width() != area.width || page.height() != area.height) {
        problems.push_back(page.iniName() + ": the page is not the page area's size");
        return;
    }
    const Bitmap24 outer = main.renderScreen(ControlState::Normal);
    const Bitmap24 inner = page.renderScreen(ControlState::Normal);
    int differ = 0;
    const int edge = 2;  // the panel's frame; inside it each page draws its own content
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            if (x >= edge && y >= edge && x < area.width - edge && y < area.height - edge) continue;
            differ += !(outer.at(area.x + x, area.y + y) == inner.at(x, y));
        }
    }
    if (differ) {
        problems.push_back(page.iniName() + ": " + std::to_string(differ) +
                           " pixels differ from the main window's page area");
    }
    const Bitmap24 mask = page.renderMask();
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (mask.at(x, y).isWhite()) {
                problems.push_back(page.iniName() + ": the page's mask has white pixels");
                return;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool expecting = argc > 4 && std::string_view(argv[4]) == "--expect";
    if (argc < 4 || (argc > 4 && !expecting)) {
        std::fprintf(stderr,
                     "usage: skingen <skins folder> <art folder> <JPEG staging folder> "
                     "[--expect <name>...]\n");
        return 2;
    }
    const std::string skins = folderPath(argv[1]);
    const std::string art = folderPath(argv[2]);
    const std::string staging = folderPath(argv[3]);
    std::error_code error;
    std::filesystem::create_directories(skins, error);
    std::filesystem::create_directories(art, error);
    std::filesystem::create_directories(staging, error);

    std::vector<std::string> problems;
    std::vector<std::string> written;

    const SkinWindow main = MainWindowArt::build();
    const SkinWindow pages[] = {PageArt::buttonPage(), PageArt::advancedPage()};
    main.check(problems);
    MainWindowArt::check(main, problems);
    for (const SkinWindow& page : pages) page.check(problems);
    for (const SkinWindow& page : pages) checkPagesMatchMain(main, page, problems);
    const SkinWindow dialogs[] = {DialogArt::warn(), DialogArt::key(), DialogArt::selectMacro()};
    for (const SkinWindow& dialog : dialogs) {
        dialog.check(problems);
        DialogArt::check(dialog, main, problems);
    }
    ButtonPageArt::check(pages[0], problems);
    AdvancedPageArt::check(pages[1], problems);
    if (problems.empty()) {
        main.write(skins, staging, written, problems);
        for (const SkinWindow& page : pages) page.write(skins, staging, written, problems);
        for (const SkinWindow& dialog : dialogs) dialog.write(skins, staging, written, problems);
        ResourceArt::write(art, written, problems);
    }

    if (expecting && problems.empty()) {
        const std::set<std::string> expected(argv + 5, argv + argc);
        const std::set<std::string> actual(written.begin(), written.end());
        for (const std::string& name : actual) {
            if (!expected.count(name)) problems.push_back(name + " is written but not expected");
        }
        for (const std::string& name : expected) {
            if (!actual.count(name)) problems.push_back(name + " is expected but not written");
        }
    }
    for (const std::string& problem : problems)
        std::fprintf(stderr, "skingen: %s\n", problem.c_str());
    if (!problems.empty()) return 1;
    std::printf("skingen: wrote %zu files\n", written.size());
    return 0;
}

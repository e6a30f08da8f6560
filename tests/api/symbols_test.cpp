// What libPendrova.so exports: the 26 functions under their plain C names, the
// items without a role and QWinWidget; nothing of the library's insides.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// name -> nm's type letter, for every symbol the library defines for others.
std::map<std::string, char> DynamicSymbols()
{
    // If nm can't be started the map stays empty, and the first test asserts on that before it
    // looks for names.
    std::map<std::string, char> symbols;
    // -D reads the dynamic symbol table, the one other modules link against, and --defined-only
    // drops what the library merely imports. Each remaining line then has three fields, so
    // "<value> T GetDilate" becomes symbols["GetDilate"] = 'T'.
    FILE *nm = popen("nm -D --defined-only '" PENDROVA_LIBRARY_FILE "'", "r");
    if (!nm)
        return symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, nm)) {
        std::istringstream in(line);
        std::string address, type, name;
        if (in >> address >> type >> name)
            symbols[name] = type[0];
    }
    pclose(nm);
    return symbols;
}

// Looked up by name, so the order is free. The last test also uses this list as its allowance.
const char *const kFunctions[] = {
    "InitializeQtApplication", "EmbedQtWidget", "ResizeQtWidget", "ShutdownQtApplication",
    "showDialog", "LoadGridFile", "LoadGrid", "GetSurfaceParameter", "GetSurfaceZRange",
    "GetDilateMax", "GetFaciesZMin", "SetFaciesZMin", "GetFaciesZMax", "SetFaciesZMax",
    "GetDilate", "SetDilate", "GetFaciesAreaMin", "SetFaciesAreaMin", "GetFaciesSmoothTimes",
    "SetFaciesSmoothTimes", "CreateLines", "ViewBlackWhite", "ViewColorful", "GetContourData",
    "GetContourDataPtr", "DeletePointerArray"};

bool StartsWith(const std::string &s, const char *prefix)
{
    // Starting at 0, rfind can match only at index 0, so the rest of the string is not searched.
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

TEST(LibrarySymbols, TheTwentySixFunctionsAreExportedUndecorated)
{
    const std::map<std::string, char> symbols = DynamicSymbols();
    ASSERT_FALSE(symbols.empty()) << "nm could not list " PENDROVA_LIBRARY_FILE;
    // Checks the table itself: a missing comma would join two names into one and leave 25 entries.
    EXPECT_EQ(sizeof kFunctions / sizeof kFunctions[0], 26u);
    for (const char *name : kFunctions) {
        SCOPED_TRACE(name);
        auto it = symbols.find(name);
        // Must be fatal, since the next line dereferences the iterator.
        ASSERT_NE(it, symbols.end());
        EXPECT_EQ(it->second, 'T') << "a function in the text section";
    }
}

TEST(LibrarySymbols, TheItemsWithoutARoleAndQWinWidgetAreExported)
{
    const std::map<std::string, char> symbols = DynamicSymbols();
    // These are mangled names, so they pin the signatures too: C1 is a constructor, aS an
    // assignment (copy with RKS_, move with OS_) and _ZTV a vtable. Changing a parameter type
    // changes the name and fails here. Only presence is checked, as the list mixes functions and
    // data.
    for (const char *name : {"_Z10fnPendrovav", "nPendrova", "_ZN9CPendrovaC1Ev",
                             "_ZN9CPendrovaaSERKS_", "_ZN9CPendrovaaSEOS_",
                             "_ZN10QWinWidgetC1EP6HWND__6QFlagsIN2Qt10WindowTypeEE",
                             "_ZN10QWinWidget12showCenteredEv", "_ZN10QWinWidget16staticMetaObjectE",
                             "_ZTV10QWinWidget"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(symbols.count(name), 1u);
    }
}

// Hidden visibility: every strong definition the library exports is one of the above.
// Weak ones (inline members and templates of the Qt and C++ headers) may appear.
TEST(LibrarySymbols, NothingElseOfTheLibraryIsExported)
{
    const std::set<std::string> functions(std::begin(kFunctions), std::end(kFunctions));
    const std::set<std::string> linker = {"_init", "_fini", "_edata", "_end", "__bss_start"};
    for (const auto &[name, type] : DynamicSymbols()) {
        // W and V are weak definitions, w and v their undefined forms, and u is a unique global,
        // as for statics in templates.
        if (type == 'W' || type == 'V' || type == 'u' || type == 'w' || type == 'v')
            continue;
        // CPendrova members share one prefix, but QWinWidget's name follows differing ones (_ZN,
        // _ZTV), so it is searched for anywhere. The length 10 belongs to the match: a class
        // mangled as 12MyQWinWidget does not pass.
        const bool allowed = functions.count(name) || linker.count(name) ||
                             name == "_Z10fnPendrovav" || name == "nPendrova" ||
                             StartsWith(name, "_ZN9CPendrova") ||
                             name.find("10QWinWidget") != std::string::npos ||
                             StartsWith(name, "__odr_asan") || StartsWith(name, "__asan");
        EXPECT_TRUE(allowed) << name << " (" << type << ") is exported";
    }
}

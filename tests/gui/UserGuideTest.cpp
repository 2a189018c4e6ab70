// The user guides: unpacking and opening in a temporary application-data folder, and the
// documents themselves (archive layout, text, reproducible generation).
#include "gui/editor/UserGuide.h"
#include "GuideData.h"
#include "core/ParameterLayout.h"
#include "core/ProductConstants.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <set>

namespace UserGuideTests
{
namespace
{
// The guides' file names both inside the archive, under "Documentation/", and once unpacked.
const juce::String englishName = "LumeniteComp_User_Guide_v1_7.pdf";
const juce::String japaneseName = "LumeniteComp_User_Guide_Japanese_v1_7.pdf";

// Reads one entry of the embedded zip straight from memory, without copying it; returns an empty
// block when the entry is missing or cannot be opened.
juce::MemoryBlock archiveEntry (const juce::String& name)
{
    juce::MemoryInputStream archive (GuideData::Documentation_zip, (size_t) GuideData::Documentation_zipSize, false);
    juce::ZipFile zip (archive);
    juce::MemoryBlock bytes;
    const int index = zip.getIndexOfFileName ("Documentation/" + name);
    if (index >= 0)
        if (std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index)); in != nullptr)
            in->readIntoMemoryBlock (bytes);
    return bytes;
}

// Returns an empty block for a missing or unreadable file, so it never equals a non-empty archive
// entry.
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// A temporary application-data folder, the language and opener overrides and a delete seam
// that refuses the files a viewer would hold open.
struct GuideFixture
{
    // With withAppData false, every folder lookup returns an empty File, yet the root is still
    // created so a test can check that nothing was written into it.
    explicit GuideFixture (const juce::String& language, bool withAppData = true)
    {
        root.createDirectory();
        const auto appData = withAppData ? root : juce::File();
        // Three overrides: the folder lookup, the user's language, and an opener that only records
        // its target and reports success.
        Platform::setOverrides ({[appData] (Platform::Folder) { return appData; },
                                 [language] { return language; },
                                 [this] (const juce::String& target)
                                 {
                                     opened.add (target);
                                     return true;
                                 }});
        // Refuses to delete locked files, the way a viewer holding them open would, and deletes
        // all others for real.
        environment.deleteFile = [this] (const juce::File& f) { return locked.count (f) == 0 && f.deleteFile(); };
    }

    // Clears the overrides so later tests get the defaults again, then removes the temporary root.
    ~GuideFixture()
    {
        Platform::setOverrides ({});
        root.deleteRecursively();
    }

    juce::File guide (const juce::String& name) const
    {
        return root.getChildFile (ProductConstants::productFolderPath + "/Documentation/" + name);
    }

    // A guide from before, held open by a viewer.
    void lock (const juce::String& name)
    {
        const auto file = guide (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("old");
        locked.insert (file);
    }

    // A fresh UUID gives each fixture its own root, so cases never share files.
    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("lumenite-guide-" + juce::Uuid().toString());
    juce::StringArray opened;
    std::set<juce::File> locked;
    UserGuide::Environment environment;
};
} // namespace

// Languages other than "ja", including the empty one, fall back to the English guide.
TEST (UserGuide, OpensTheGuideOfTheUsersLanguage)
{
    const struct
    {
        const char* language;
        const char* locked; // a guide held open, or nullptr
        const char* opened;
        bool englishFresh, japaneseFresh; // equal to the archive's afterwards
    } cases[] = {
        {"ja", nullptr, "ja", true, true},
        {"en", nullptr, "en", true, true},
        {"de", nullptr, "en", true, true},
        {"", nullptr, "en", true, true},
        // English held open: opened as it is, nothing unpacked.
        {"ja", "en", "en", false, false},
        // Japanese held open: the English guide is still restored and opened.
        {"en", "ja", "en", true, false},
        // Japanese held open and wanted: the copy on disk is opened.
        {"ja", "ja", "ja", true, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("language '") + c.language + "', locked " + (c.locked ? c.locked : "none"));
        GuideFixture f (c.language);
        if (c.locked != nullptr)
            f.lock (juce::String (c.locked) == "ja" ? japaneseName : englishName);

        openUserGuide (f.environment);

        const auto english = f.guide (englishName);
        const auto japanese = f.guide (japaneseName);
        EXPECT_EQ (f.opened,
                   juce::StringArray ((juce::String (c.opened) == "ja" ? japanese : english).getFullPathName()));
        // "Fresh" means the bytes on disk equal the archive entry after the call.
        EXPECT_EQ (contentOf (english) == archiveEntry (englishName), c.englishFresh);
        EXPECT_EQ (contentOf (japanese) == archiveEntry (japaneseName), c.japaneseFresh);
        // When the English guide is held open, it is opened as it is: it keeps its old text and
        // the Japanese guide is never unpacked.
        if (c.locked != nullptr && juce::String (c.locked) == "en")
        {
            EXPECT_EQ (english.loadFileAsString(), "old");
            EXPECT_FALSE (japanese.exists());
        }
        // No temporary file stays behind.
        EXPECT_EQ (english.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles),
                   english.exists() + japanese.exists());
    }
}

TEST (UserGuide, InstallCreatesTheProductFolderAndNeedsAnApplicationDataFolder)
{
    {
        GuideFixture f ("en");
        // Installing unpacks the guide without opening anything.
        installUserGuide (f.environment);
        EXPECT_TRUE (f.root.getChildFile (ProductConstants::productFolderPath).isDirectory());
        EXPECT_EQ (contentOf (f.guide (englishName)), archiveEntry (englishName));
        EXPECT_TRUE (f.opened.isEmpty());
    }
    {
        // Without an application-data folder, opening and installing with the default environment
        // both do nothing, and the root stays empty.
        GuideFixture f ("ja", false);
        openUserGuide (f.environment);
        installUserGuide();
        EXPECT_TRUE (f.opened.isEmpty());
        EXPECT_EQ (f.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

TEST (UserGuideDocuments, TheArchiveHoldsTheFolderAndBothGuidesDeflated)
{
    // The central directory, read directly: entry order, names and compression methods.
    const auto* data = reinterpret_cast<const juce::uint8*> (GuideData::Documentation_zip);
    const auto size = (size_t) GuideData::Documentation_zipSize;
    ASSERT_GT (size, 22u);
    // Little-endian readers for 16- and 32-bit fields, as the ZIP format stores them.
    const auto u16 = [data] (size_t at) { return (unsigned) (data[at] | (data[at + 1] << 8)); };
    const auto u32 = [&] (size_t at) { return (size_t) u16 (at) | ((size_t) u16 (at + 2) << 16); };
    // With no archive comment, the 22-byte end-of-central-directory record ends the file, and its
    // signature is checked next.
    const size_t end = size - 22; // no archive comment
    ASSERT_EQ (u32 (end), 0x06054b50u);
    // That record keeps the entry count at offset 10 and the start of the central directory at
    // offset 16.
    const auto count = u16 (end + 10);
    auto at = u32 (end + 16);

    const struct
    {
        juce::String name;
        unsigned method;
    } expected[] = {{"Documentation/", 0}, {"Documentation/" + japaneseName, 8}, {"Documentation/" + englishName, 8}};
    ASSERT_EQ (count, 3u);
    for (const auto& e : expected)
    {
        // Each central header has 46 fixed bytes; the name length is at offset 28 and the
        // compression method at offset 10.
        ASSERT_LT (at + 46, size);
        ASSERT_EQ (u32 (at), 0x02014b50u);
        const auto nameLength = u16 (at + 28);
        EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (data + at + 46), (int) nameLength), e.name);
        if (e.method == 8)
        {
            EXPECT_EQ (u16 (at + 10), 8u) << e.name;
        }
        // Steps to the next header past the name and the extra-field and comment lengths at
        // offsets 30 and 32.
        at += 46 + nameLength + u16 (at + 30) + u16 (at + 32);
    }

    for (const auto& name : {englishName, japaneseName})
        EXPECT_TRUE (archiveEntry (name).toString().startsWith ("%PDF-")) << name;
}

#if !JUCE_WINDOWS
namespace
{
// Returns the command's standard output, or an empty string when it cannot start; waits at most
// timeoutMs after reading.
juce::String run (const juce::StringArray& command, int timeoutMs = 120000)
{
    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdOut))
        return {};
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMs);
    return output;
}

// The shell's "command -v" prints a path only when the program is found, so non-empty output means
// it is installed.
bool haveProgram (const juce::String& name) { return run ({"sh", "-c", "command -v " + name}).isNotEmpty(); }
} // namespace

TEST (UserGuideDocuments, BothGuidesNameEveryControlAndChoice)
{
    ASSERT_TRUE (haveProgram ("pdftotext")) << "install poppler-utils (tools/setup.sh)";
    juce::TemporaryFile pdf (".pdf");
    for (const auto& name : {englishName, japaneseName})
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (pdf.getFile().replaceWithData (archiveEntry (name).getData(), archiveEntry (name).getSize()));
        // Words wrapped inside a table cell come out on separate lines: compare with single blanks.
        auto text = run ({"pdftotext", "-raw", "-enc", "UTF-8", pdf.getFile().getFullPathName(), "-"});
        // Collapses every run of whitespace to one blank, so "Glue\nMagic" from a wrapped cell
        // matches "Glue Magic".
        text = juce::StringArray::fromTokens (text, " \t\r\n", "").joinIntoString (" ");
        ASSERT_TRUE (text.isNotEmpty());

        // Every parameter ID and every choice of the four lists must appear in both guides.
        juce::StringArray words (ParamIds::all());
        for (const auto* items : {&ParamChoices::compModes(),
                                  &ParamChoices::preampSpices(),
                                  &ParamChoices::analogFlavors(),
                                  &ParamChoices::glueMagics()})
            words.addArray (*items);
        for (const auto& word : words)
            EXPECT_TRUE (text.contains (word.trim())) << word;

        // The character's presence marks Japanese text, which only the Japanese guide may contain.
        const bool hasJapanese = text.getCharPointer().indexOf ((juce::juce_wchar) 0x30e6) >= 0; // katakana "yu"
        EXPECT_EQ (hasJapanese, name == japaneseName);
    }
}

TEST (UserGuideDocuments, TheToolReproducesTheCommittedArchive)
{
    if (!haveProgram ("weasyprint"))
        GTEST_SKIP() << "weasyprint is not installed (tools/setup.sh)";
    const juce::File source (LUMENITE_SOURCE_DIR);
    const auto out = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("lumenite-guide-gen-" + juce::Uuid().toString());
    // Builds the guides into a fresh temporary folder with a longer timeout; equal bytes show that
    // generation is reproducible.
    run ({"bash", source.getChildFile ("tools/guide-gen/build-guides.sh").getFullPathName(), out.getFullPathName()},
         280000);
    EXPECT_EQ (contentOf (out.getChildFile ("Documentation.zip")),
               contentOf (source.getChildFile ("resources/guide/Documentation.zip")));
    out.deleteRecursively();
}
#endif
} // namespace UserGuideTests

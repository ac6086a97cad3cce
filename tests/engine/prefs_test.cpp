/*
 * Checks the stores that keep integers by key, one in memory and one in a JSON file with a backup,
 * from plain reads to damaged files, unwritable folders and a process killed mid-write. Storing
 * changes memory at once; the file store's own thread then writes the backup and the main file,
 * each under a temporary name that is renamed into place. Flush waits for that work, and
 * destroying a store writes what is pending. Many tests therefore use a store in an inner scope
 * and open the folder again afterwards. A hook called at the steps of a write lets tests count,
 * inspect, stall or kill it.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs_file.h"
#include "engine/prefs_text.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing_support::TempDir;

// Binary mode keeps the bytes as given, including the NULs some cases contain. The stream is a
// temporary, so the file is closed by the end of the statement.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string and not as an error, so a comparison with
// non-empty text also proves that the file exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The mask drops the file type bits, so a plain file with owner access gives exactly 0600. A
// missing path gives 0, which matches none of the expected modes.
unsigned Mode(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// --- both stores behave the same ---------------------------------------------

std::unique_ptr<PreferenceStore> MakeStore(bool file, const TempDir& dir) {
  if (file) return std::make_unique<FilePreferenceStore>(dir.path());
  return std::make_unique<MemoryPreferenceStore>();
}

// The parameter chooses the store: true for the file, false for memory.
class PreferenceStoreKinds : public testing::TestWithParam<bool> {};

TEST_P(PreferenceStoreKinds, WritesReadBackAndEachWriteIsLogged) {
  TempDir dir;
  auto store = MakeStore(GetParam(), dir);
  // Capturing starts after the store is made, so whatever opening it logs is not counted.
  LogCapture log;

  EXPECT_FALSE(store->HasKey("sounds"));
  EXPECT_EQ(store->GetInt("Audio", 1), 1);
  store->SetInt("sounds", 1);
  store->SetInt("sounds", 0);
  store->SetInt("AdmobCount", -7);
  EXPECT_TRUE(store->HasKey("sounds"));
  // A stored 0 must count as a value; if it were taken for a missing key, the default 5 would come
  // back.
  EXPECT_EQ(store->GetInt("sounds", 5), 0);
  EXPECT_EQ(store->GetInt("AdmobCount", 0), -7);

  const auto events = log.Events("pref");
  // One event for each store call, including the one that overwrites a key.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1]["key"], "sounds");
  EXPECT_EQ(events[1]["value"], 0);
  EXPECT_EQ(events[2]["value"], -7);
}

TEST_P(PreferenceStoreKinds, InvalidUtf8KeyIsRefusedWithoutHarm) {
  TempDir dir;
  auto store = MakeStore(GetParam(), dir);
  store->SetInt("kept", 3);
  LogCapture log;

  // Each key breaks UTF-8 in its own way: a byte that cannot occur, a sequence cut short, an
  // encoded surrogate, an overlong form and a code point beyond the Unicode range.
  for (const std::string bad : {"\xff", "tail\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"}) {
    SCOPED_TRACE(testing::PrintToString(bad));
    EXPECT_NO_THROW(store->SetInt(bad, 1));
    EXPECT_FALSE(store->HasKey(bad));
  }
  // One line for each of the five refused keys, and none of them a "pref" event, since nothing was
  // stored.
  EXPECT_EQ(log.lines.size(), 5u);
  EXPECT_TRUE(log.Events("pref").empty());
  if (GetParam()) {
    store->Flush();
    // The refused keys must not spoil the later write of the good one, which a fresh store reads
    // from disk.
    EXPECT_EQ(FilePreferenceStore(dir.path()).GetInt("kept", 0), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, PreferenceStoreKinds, testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// --- loading whatever is on disk -------------------------------------------

struct LoadCase {
  const char* name;
  std::optional<std::string> main;    // contents of prefs.json, none: absent
  std::optional<std::string> backup;  // contents of prefs.json.bak
  // Also settles the expected logging: nothing when the main file was whole, exactly one line
  // otherwise.
  PrefsSource source;
  // The complete result and not a sample: the next file written must hold these keys plus "music"
  // and nothing else.
  std::map<std::string, int32_t> expected;
  // Bad files whose contents must be kept aside before the next write.
  bool mainSetAside = false;
  bool backupSetAside = false;
};

// The cut cases slice this text by bytes. The first 20 end inside the second name and leave one
// whole entry; the first 40 end inside the third name and leave two.
const std::string kGood = R"({"sounds": 1, "Level_1_Played": 1, "AdmobCount": -2})";
// Gives "sounds" the value 0 where the main file has 1, so the value read shows which file it came
// from.
const std::string kOlder = R"({"sounds": 0})";
const std::map<std::string, int32_t> kGoodValues = {{"sounds", 1}, {"Level_1_Played", 1}, {"AdmobCount", -2}};
const std::map<std::string, int32_t> kOlderValues = {{"sounds", 0}};
constexpr auto kPartly = PrefsSource::FileWithoutBadEntries;

// Two rules decide what the backup may add. A cut-off file takes the keys it lacks from the
// backup, and so does a number that may have lost digits: AdmobCount cut at 12 reads 5, the
// backup's value. An entry that is complete but of the wrong type or range is dropped without a
// replacement, so "sounds" at 1.5 reads as never written although the backup says 0. The backup
// stands in for the whole store when the main file is missing or yields no entries at all.
const LoadCase kLoadCases[] = {
    {"Good", kGood, std::nullopt, PrefsSource::File, kGoodValues},
    {"GoodWithBadBackup", kGood, "][", PrefsSource::File, kGoodValues},
    {"Int32Limits", R"({"lo": -2147483648, "hi": 2147483647})", std::nullopt, PrefsSource::File,
     {{"lo", INT32_MIN}, {"hi", INT32_MAX}}},
    {"EmptyObject", "{}", kOlder, PrefsSource::File, {}},
    {"FreshInstall", std::nullopt, std::nullopt, PrefsSource::Defaults, {}},
    {"Empty", "", std::nullopt, PrefsSource::Defaults, {}},
    // A damaged file keeps every entry still readable; a cut-off one takes the
    // keys it no longer names from the backup (one write older).
    {"Truncated", kGood.substr(0, 20), kOlder, kPartly, {{"sounds", 1}}, true},
    {"CutOffAmongGood", kGood.substr(0, 40), R"({"sounds": 0, "Ambulance_2": 1})", kPartly,
     {{"sounds", 1}, {"Level_1_Played", 1}, {"Ambulance_2", 1}}, true},
    // A number that runs to the cut may have lost digits: the backup's stands.
    {"CutInsideANumber", R"({"sounds": 1, "AdmobCount": 12)", R"({"AdmobCount": 5})", kPartly,
     {{"sounds", 1}, {"AdmobCount", 5}}, true},
    {"CutInsideAName", R"({"sounds": 1, "Level_1_Pla)", kOlder, kPartly, {{"sounds", 1}}, true},
    {"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), kOlder, PrefsSource::Backup, kOlderValues, true},
    {"Array", "[1, 2]", kOlder, PrefsSource::Backup, kOlderValues, true},
    {"OnlyAnOpeningBrace", "{", kOlder, PrefsSource::Backup, kOlderValues, true},
    // The parser reports these as out of range, not as a syntax error.
    {"NumberTooLargeForADouble", R"({"sounds": 1e400})", kOlder, kPartly, {}, true},
    {"NegativeNumberTooLarge", R"({"Level_1_Played": 1, "sounds": -1e999})", std::nullopt, kPartly,
     {{"Level_1_Played", 1}}, true},
    {"BadUtf8Key", "{\"\xff\": 1}", kOlder, kPartly, {}, true},
    {"BadUtf8ByteInAKeyAmongGood", "{\"Level\xff_1_Played\": 1, \"sounds\": 1}", kOlder, kPartly, {{"sounds", 1}},
     true},
    {"LoneSurrogateInAKey", R"({"\ud800": 1, "sounds": 1, "x\udc00": 2})", kOlder, kPartly, {{"sounds", 1}}, true},
    {"EscapedPairIsOneCharacter", R"({"\ud83d\ude91": 1, "a\u00e4": 2, "sounds": 1e400})", kOlder, kPartly,
     {{"\xf0\x9f\x9a\x91", 1}, {"a\xc3\xa4", 2}}, true},
    {"NulInAKey", "{\"sou\0nds\": 1, \"Level_1_Played\": 1}"s, kOlder, kPartly,
     {{"Level_1_Played", 1}}, true},
    {"NulBetweenEntries", "{\"sounds\": 1,\0 \"Level_1_Played\": 1}"s, kOlder, kPartly,
     {{"sounds", 1}, {"Level_1_Played", 1}}, true},
    {"NulAfterANumber", "{\"sounds\": 1\0, \"Level_1_Played\": 1}"s, kOlder, kPartly,
     {{"sounds", 0}, {"Level_1_Played", 1}}, true},
    {"JunkBetweenEntries", R"({"sounds": 1, @@ ]], "Level_1_Played": 1, "Ambulance_2": tru, "AdmobCount": 3})",
     std::nullopt, kPartly, {{"sounds", 1}, {"Level_1_Played", 1}, {"AdmobCount", 3}}, true},
    {"TrailingJunk", kGood + "\n}}garbage", kOlder, kPartly, kGoodValues, true},
    // A bad entry costs only itself; the backup is older than the good keys beside it.
    {"StringValue", R"({"sounds": "1"})", kOlder, kPartly, {}, true},
    {"FloatValue", R"({"sounds": 1.5})", kOlder, kPartly, {}, true},
    {"AboveInt32", R"({"sounds": 2147483648})", kOlder, kPartly, {}, true},
    {"BelowInt32", R"({"sounds": -2147483649})", kOlder, kPartly, {}, true},
    {"NullValue", R"({"sounds": null})", kOlder, kPartly, {}, true},
    {"OneBadAmongGood", R"({"sounds": 1, "music": true})", kOlder, kPartly, {{"sounds", 1}}, true},
    {"FarOutsideInt32AmongGood", R"({"sounds": 99999999999, "Level_1_Played": 1, "hasUnlockedNewRoom": 1})",
     std::nullopt, kPartly, {{"Level_1_Played", 1}, {"hasUnlockedNewRoom", 1}}, true},
    {"NestedObjectAmongGood", R"({"Ambulance_2": 1, "sounds": {"v": 1}, "AdmobCount": 2})", std::nullopt, kPartly,
     {{"Ambulance_2", 1}, {"AdmobCount", 2}}, true},
    {"OnlyBackup", std::nullopt, kOlder, PrefsSource::Backup, kOlderValues},
    {"BackupWithABadEntry", std::nullopt, R"({"sounds": 0, "music": "off"})", PrefsSource::Backup, kOlderValues,
     false, true},
    {"BackupCutShort", std::nullopt, R"({"sounds": 0, "Level_)", PrefsSource::Backup, kOlderValues, false, true},
    {"BothBad", "{\"sounds\": 1", "nonsense", PrefsSource::Defaults, {}, true, true},
    {"MissingAndBadBackup", std::nullopt, "[]", PrefsSource::Defaults, {}, false, true},
};

// A failing case names itself instead of printing its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class FilePreferenceStoreLoad : public testing::TestWithParam<LoadCase> {};

// Looks for the suffix anywhere in the name, so numbered copies such as those ending in "-2" are
// found too.
std::vector<std::string> DamagedCopies(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(FilePreferenceStore::kDamagedSuffix) != std::string::npos)
      names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(FilePreferenceStoreLoad, FallsBackAndTheNextWriteIsWhole) {
  const LoadCase& c = GetParam();
  TempDir dir;
  const fs::path mainPath = dir.path() / FilePreferenceStore::kFileName;
  const fs::path backupPath = dir.path() / FilePreferenceStore::kBackupName;
  // An empty optional writes nothing, which is different from the "Empty" case, where the file
  // exists with no bytes.
  if (c.main) WriteFile(mainPath, *c.main);
  if (c.backup) WriteFile(backupPath, *c.backup);

  std::map<std::string, int32_t> expected = c.expected;
  {
    LogCapture log;
    FilePreferenceStore store(dir.path());
    EXPECT_EQ(store.LoadedFrom(), c.source);
    // One line however many entries are bad or files are damaged. A bad backup beside a whole main
    // file is not mentioned.
    EXPECT_EQ(log.lines.size(), c.source == PrefsSource::File ? 0u : 1u) << testing::PrintToString(log.lines);
    // The default 12345 is not a value in any case, so a missing key cannot pass by chance.
    for (const auto& [key, value] : expected) EXPECT_EQ(store.GetInt(key, 12345), value) << key;
    EXPECT_FALSE(store.HasKey("music"));
    if (c.source == kPartly && !expected.count("sounds")) {
      EXPECT_EQ(store.GetInt("sounds", 12345), 12345) << "the bad entry reads as never written";
    }

    // No case keeps "music", so this is a real change and forces a write. The end of the scope
    // destroys the store, which puts the write on disk before the file is read below.
    store.SetInt("music", 1);
    expected["music"] = 1;
  }
  const auto written = nlohmann::json::parse(ReadFile(mainPath));
  // Comparing whole objects catches both a recovered key that was not saved and a dropped entry
  // that slipped back in.
  EXPECT_EQ(written, nlohmann::json(expected));
  FilePreferenceStore reopened(dir.path());
  EXPECT_EQ(reopened.LoadedFrom(), PrefsSource::File);

  // What the bad files held is still there, byte for byte, beside the store.
  std::vector<std::string> copies;
  const std::string suffix(FilePreferenceStore::kDamagedSuffix);
  if (c.mainSetAside) {
    copies.push_back(std::string(FilePreferenceStore::kFileName) + suffix);
    EXPECT_EQ(ReadFile(dir.path() / copies.back()), *c.main);
  }
  if (c.backupSetAside) {
    copies.push_back(std::string(FilePreferenceStore::kBackupName) + suffix);
    EXPECT_EQ(ReadFile(dir.path() / copies.back()), *c.backup);
  }
  std::sort(copies.begin(), copies.end());
  // The exact list also catches copies made without need: a bad backup beside a good main file
  // leaves none.
  EXPECT_EQ(DamagedCopies(dir.path()), copies);
}

INSTANTIATE_TEST_SUITE_P(Files, FilePreferenceStoreLoad, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilePreferenceStore, EveryDamagedFileIsKeptNotOnlyTheLast) {
  TempDir dir;
  const fs::path mainPath = dir.path() / FilePreferenceStore::kFileName;
  const std::string damaged = std::string(FilePreferenceStore::kFileName) +
                              std::string(FilePreferenceStore::kDamagedSuffix);
  // Each round opens a damaged file and would log to stderr. The setting is global, so it is
  // turned back on after the loop.
  Log::SetEchoToStderr(false);
  for (int round = 1; round <= 11; ++round) {
    // The text value of "sounds" makes the file damaged while "round" stays readable, so each kept
    // copy can be told by its number.
    WriteFile(mainPath, R"({"round": )" + std::to_string(round) + R"(, "sounds": "loud"})");
    FilePreferenceStore store(dir.path());
    EXPECT_EQ(store.GetInt("round", 0), round);
    // Storing a key replaces the damaged file, so by the next round its contents survive only in
    // the copy set aside.
    store.SetInt("music", 1);
  }
  Log::SetEchoToStderr(true);
  // The comma after the number matters: without it, round 1 would also match rounds 10 and 11.
  EXPECT_NE(ReadFile(dir.path() / damaged).find("\"round\": 1,"), std::string::npos);
  EXPECT_NE(ReadFile(dir.path() / (damaged + "-2")).find("\"round\": 2,"), std::string::npos);
  // Nine copies at most; the last place takes the newest.
  EXPECT_EQ(DamagedCopies(dir.path()).size(), 9u);
  // The first copy has no number and the others run from "-2" to "-9". Rounds 9, 10 and 11 all go
  // to the last name, so 11 is what remains.
  EXPECT_NE(ReadFile(dir.path() / (damaged + "-9")).find("\"round\": 11,"), std::string::npos);
}

// What stands where the file should be: none of it may block or flood the start.
struct OddFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

// A plain open for reading would wait on the FIFO until a writer came, and reading /dev/zero to
// its end would not finish. The last case is well-formed JSON, with 2 to the power of 20 padding
// characters, so its size is the reason it is turned down.
const OddFileCase kOddFiles[] = {
    {"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"Folder", [](const fs::path& p) { fs::create_directory(p); }},
    {"PastOneMegabyte",
     [](const fs::path& p) { WriteFile(p, "{\"sounds\": 1, \"pad\": \"" + std::string(1 << 20, 'x') + "\"}"); }},
};

void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.name; }

class FilePreferenceStoreOddFile : public testing::TestWithParam<OddFileCase> {};

TEST_P(FilePreferenceStoreOddFile, IsRefusedWithOneLineAndTheBackupServesAndSavingWorksAgain) {
  TempDir dir;
  const fs::path mainPath = dir.path() / FilePreferenceStore::kFileName;
  GetParam().make(mainPath);
  WriteFile(dir.path() / FilePreferenceStore::kBackupName, kOlder);
  {
    LogCapture log;
    FilePreferenceStore store(dir.path());
    EXPECT_EQ(store.LoadedFrom(), PrefsSource::Backup);
    // The backup's 0. The oversized file says 1, so this also shows that none of its entries were
    // used.
    EXPECT_EQ(store.GetInt("sounds", 7), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.HasLine("prefs.json is ")) << log.lines[0];
    // This write has to put a regular file where the odd one stood.
    store.SetInt("Level_1_Played", 1);
    // A failed save is logged by the write itself, so the write must be over before the log is
    // searched.
    store.Flush();
    EXPECT_FALSE(log.HasLine("could not save")) << testing::PrintToString(log.lines);
  }
  // The next run starts from the new file, not from the backup again.
  FilePreferenceStore reopened(dir.path());
  EXPECT_EQ(reopened.LoadedFrom(), PrefsSource::File);
  EXPECT_EQ(reopened.GetInt("Level_1_Played", 0), 1);
}

TEST(FilePreferenceStore, AFolderInPlaceOfTheFileIsMovedAsideWithWhatItHolds) {
  TempDir dir;
  const fs::path mainPath = dir.path() / FilePreferenceStore::kFileName;
  fs::create_directory(mainPath);
  WriteFile(mainPath / "note.txt", "left here");
  LogCapture log;
  // Opening alone moves the folder; nothing is stored in this test, so the move does not wait for
  // a write.
  FilePreferenceStore store(dir.path());
  const fs::path aside = dir.path() / (std::string(FilePreferenceStore::kFileName) +
                                       std::string(FilePreferenceStore::kDamagedSuffix));
  EXPECT_TRUE(log.HasLine("moved aside as prefs.json.damaged")) << testing::PrintToString(log.lines);
  EXPECT_EQ(ReadFile(aside / "note.txt"), "left here");
  EXPECT_FALSE(fs::exists(mainPath));
}

// Whatever the damage, a key the reader keeps has the value that was
// written: a file cut at every byte, or with a NUL or a stray 0xFF at any byte.
TEST(StoredKeysText, DamageAnywhereNeverGivesAKeyAWrongValue) {
  // The names are spelled as they stand inside JSON quotes, with their escapes, because they are
  // pasted into the text as they are. The values include a long number, a negative one and the
  // lowest int32.
  const std::map<std::string, int32_t> truth = {{"sounds", 1},     {"Level_1_Played", 1},  {"AdmobCount", 1234567},
                                                {"min", INT32_MIN}, {"k\\u00e4y \\\"q\\\"", -42}, {"Ambulance_2", 0}};
  std::string text = "{\n";
  for (const auto& [key, value] : truth) text += "  \"" + key + "\": " + std::to_string(value) + ",\n";
  // Drops the comma and newline after the last entry, which JSON does not allow there.
  text.resize(text.size() - 2);
  text += "\n}\n";
  std::map<std::string, int32_t> decoded;  // the names as the reader gives them
  const auto doc = nlohmann::json::parse(text);
  // Damaged texts are read back with decoded names, so the values must be looked up by those and
  // not by the escaped spelling in truth.
  for (const auto& [key, value] : doc.items()) decoded[key] = value.get<int32_t>();
  // The undamaged text must give all six keys, or the counts below would mean nothing.
  ASSERT_EQ(ReadStoredKeysText(text).values.size(), truth.size());

  // Compares the values of names that were really written and returns how many keys were kept. A
  // name the damage turned into another one is not judged here.
  const auto check = [&](const std::string& damaged, const std::string& what) {
    const StoredKeysText keys = ReadStoredKeysText(damaged);
    for (const auto& [key, value] : keys.values) {
      const auto it = decoded.find(key);
      if (it != decoded.end()) {
        EXPECT_EQ(value, it->second) << what << " key " << key;
      }
    }
    return keys.values.size();
  };
  size_t keptBefore = 0;
  // Cutting inside 1234567 can leave 1234, a valid number but the wrong one; the reader must leave
  // such a key out. Cut 0 is the empty text.
  for (size_t cut = 0; cut < text.size(); ++cut) {
    const size_t kept = check(text.substr(0, cut), "cut at " + std::to_string(cut));
    EXPECT_GE(kept, keptBefore) << "a longer piece of the file never gives fewer keys, cut at " << cut;
    keptBefore = kept;
  }
  // Every position is tried with both bytes, including quotes, digits and the outer braces.
  for (const char bad : {'\0', '\xff'}) {
    for (size_t at = 0; at < text.size(); ++at) {
      std::string damaged = text;
      damaged[at] = bad;
      // The cast makes 0xFF print as 255 where plain char is signed, instead of -1.
      const size_t kept = check(damaged, "byte " + std::to_string(static_cast<unsigned char>(bad)) + " at " +
                                             std::to_string(at));
      // One bad byte costs at most the entry it falls in.
      EXPECT_GE(kept, truth.size() - 1) << "byte at " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, FilePreferenceStoreOddFile, testing::ValuesIn(kOddFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The value in memory already equals the one stored, but the file on disk is damaged, so skipping
// the write as unchanged would leave the damage there.
TEST(FilePreferenceStore, SameValueAfterFallbackStillRepairsTheFile) {
  TempDir dir;
  WriteFile(dir.path() / FilePreferenceStore::kFileName, "{\"vibrations\": 1, ");
  WriteFile(dir.path() / FilePreferenceStore::kBackupName, R"({"vibrations": 1})");
  {
    FilePreferenceStore store(dir.path());
    int steps = 0;
    // The hook runs on the writer thread, so steps is read and reset only after Flush has waited
    // for the write.
    store.SetWriteStepHook([&](std::string_view) { ++steps; });
    store.SetInt("vibrations", 1);
    store.Flush();
    EXPECT_GT(steps, 0);

    // Now the file is current, so storing the same value again is free.
    steps = 0;
    LogCapture log;
    store.SetInt("vibrations", 1);
    store.Flush();
    EXPECT_EQ(steps, 0);
    // Storing an unchanged value still logs its event, although nothing goes to disk.
    EXPECT_EQ(log.Events("pref").size(), 1u);
  }
  FilePreferenceStore reopened(dir.path());
  EXPECT_EQ(reopened.LoadedFrom(), PrefsSource::File);
  EXPECT_EQ(reopened.GetInt("vibrations", 0), 1);
}

TEST(FilePreferenceStore, BackupHoldsTheKeysFromBeforeTheLastWrite) {
  TempDir dir;
  {
    FilePreferenceStore store(dir.path());
    store.SetInt("Level_1_Played", 1);
    // Nothing flushes between the two stores, so they may go out as one write or two. In both
    // cases the backup holds the state just before this call.
    store.SetInt("hasClaimedAmbulanceGift", 1);
  }
  // Lose the main file: the backup lacks only the last write.
  fs::remove(dir.path() / FilePreferenceStore::kFileName);
  FilePreferenceStore store(dir.path());
  EXPECT_EQ(store.LoadedFrom(), PrefsSource::Backup);
  EXPECT_EQ(store.GetInt("Level_1_Played", 0), 1);
  EXPECT_FALSE(store.HasKey("hasClaimedAmbulanceGift"));
}

TEST(FilePreferenceStore, OddKeysRoundTrip) {
  // The explicit length 10 keeps the part after the NUL, which a plain literal would lose. The
  // empty key counts as a key like the rest.
  const std::string keys[] = {
      "",
      "with \"quotes\" and \\backslashes\\",
      "line\nbreak\r\tand tab",
      std::string("nul\0inside", 10),
      "Krankenwagen fährt 🚑 救护车",
      "{\"looks\": \"like json\"}",
      "Ambulance_2",
      std::string(10 * 1024, 'k'),
  };
  TempDir dir;
  {
    FilePreferenceStore store(dir.path());
    int32_t value = 1;
    // The values run from 1 upwards, so two keys that merged or changed places on the way would
    // show a wrong number.
    for (const auto& key : keys) store.SetInt(key, value++);
  }
  FilePreferenceStore reopened(dir.path());
  ASSERT_EQ(reopened.LoadedFrom(), PrefsSource::File);
  int32_t value = 1;
  for (const auto& key : keys) {
    // Prints at most 40 bytes, since the last key is 10 KiB long.
    EXPECT_TRUE(reopened.HasKey(key)) << testing::PrintToString(key.substr(0, 40));
    EXPECT_EQ(reopened.GetInt(key, 0), value++);
  }
}

TEST(FilePreferenceStore, EveryFileIsTheOwnersAlone) {
  TempDir dir;
  const fs::path dataDir = dir.path() / "nested" / "data";
  const fs::path mainPath = dataDir / FilePreferenceStore::kFileName;
  // With no umask a careless 0666 would show.
  const mode_t oldMask = ::umask(0);
  {
    FilePreferenceStore store(dataDir);
    std::vector<std::string> seen;
    // Listing the folder at the steps of the write catches temporary files too, which are gone by
    // the time Flush returns.
    store.SetWriteStepHook([&](std::string_view step) {
      for (const auto& entry : fs::directory_iterator(dataDir)) {
        seen.push_back(entry.path().filename().string());
        EXPECT_EQ(Mode(entry.path()), 0600u) << entry.path() << " at " << step;
      }
    });
    store.SetInt("sounds", 1);
    store.Flush();
    // A second write, so that files from an earlier one are also in the folder while the hook
    // looks.
    store.SetInt("music", 1);
    store.Flush();
    // Proves that the hook saw both temporary files; otherwise the mode checks could pass without
    // having looked at them.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "prefs.json.tmp"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "prefs.json.bak.tmp"), seen.end());

    // A file left readable by all is replaced, not reused.
    store.SetWriteStepHook(nullptr);
    // The hook is taken off first, because it would report this widened mode as a failure.
    fs::permissions(mainPath, fs::perms(0644));
    store.SetInt("sounds", 0);
  }
  ::umask(oldMask);

  // Both missing levels of the path were created by the store, and both must be closed to other
  // users.
  EXPECT_EQ(Mode(dir.path() / "nested"), 0700u);
  EXPECT_EQ(Mode(dataDir), 0700u);
  EXPECT_EQ(Mode(mainPath), 0600u);
  EXPECT_EQ(Mode(dataDir / FilePreferenceStore::kBackupName), 0600u);
}

TEST(FilePreferenceStore, AFolderThatCannotBeMadeKeepsTheKeysInMemoryAndSaysSoOnce) {
  TempDir dir;
  const fs::path notAFolder = dir.path() / "file";
  WriteFile(notAFolder, "x");
  // Two ways to fail: the path is itself a regular file, or it would have to lie beneath one.
  for (const fs::path& data : {notAFolder, notAFolder / "below"}) {
    SCOPED_TRACE(data.string());
    LogCapture log;
    FilePreferenceStore store(data);
    store.SetInt("sounds", 1);
    store.SetInt("music", 1);
    EXPECT_EQ(store.GetInt("sounds", 0), 1);
    EXPECT_EQ(store.GetInt("music", 0), 1);
    // Covers opening and both stores together, so a failing folder does not add a line for each
    // key.
    ASSERT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);
    EXPECT_TRUE(log.HasLine("stay in memory"));
  }
  // The file standing in the way must keep its contents.
  EXPECT_EQ(ReadFile(notAFolder), "x");
}

TEST(FilePreferenceStore, AFolderThatStopsTakingWritesIsToldOnceUntilItTakesThemAgain) {
  TempDir dir;
  FilePreferenceStore store(dir.path());
  store.SetInt("sounds", 1);
  store.Flush();
  // A folder where the temp file should go makes every write fail.
  fs::create_directory(dir.path() / "prefs.json.tmp");
  fs::create_directory(dir.path() / "prefs.json.bak.tmp");
  // With something inside, the folder cannot be cleared away by a plain remove, so the writes keep
  // failing.
  fs::create_directory(dir.path() / "prefs.json.bak.tmp" / "x");
  fs::create_directory(dir.path() / "prefs.json.tmp" / "x");
  LogCapture log;
  store.SetInt("music", 1);
  store.Flush();
  store.SetInt("vibrations", 1);
  store.Flush();
  // Two failed writes, one line: the first is reported and the repeat stays quiet.
  EXPECT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);
  EXPECT_EQ(store.GetInt("vibrations", 0), 1);

  fs::remove_all(dir.path() / "prefs.json.tmp");
  fs::remove_all(dir.path() / "prefs.json.bak.tmp");
  store.SetInt("has_rated", 1);
  store.Flush();
  // "vibrations" was stored while writes failed and is not stored again. It reaches the disk now
  // because a write carries all the keys in memory.
  EXPECT_EQ(FilePreferenceStore(dir.path()).GetInt("vibrations", 0), 1);
  // Starts the count again, so the line expected below can only come from the new failure.
  log.Clear();
  fs::create_directory(dir.path() / "prefs.json.tmp");
  fs::create_directory(dir.path() / "prefs.json.tmp" / "x");
  store.SetInt("music", 0);
  store.Flush();
  EXPECT_EQ(log.lines.size(), 1u) << "a new failure after a success is told again";
}

// --- the writer thread -------------------------------------------------------

// While the disk is busy, storing keys costs the game no wait; what piles up
// goes out as one write, and the backup holds the keys from just before the
// newest.
TEST(FilePreferenceStore, StoringDoesNotWaitForTheDiskAndWritesCoalesce) {
  TempDir dir;
  std::mutex gate;
  // Taken before the store exists, so the writer is sure to stall at its first step. The test
  // thread unlocks it again, as a mutex must be released by the thread that locked it.
  gate.lock();
  std::atomic<int> renames{0};
  std::atomic<bool> held{false};
  {
    FilePreferenceStore store(dir.path());
    store.SetWriteStepHook([&](std::string_view step) {
      // Only the first write stalls: it creates the backup's temporary file before any rename has
      // happened. Later writes find renames above 0 and pass.
      if (step == "prefs.json.bak: created" && renames == 0) {
        held = true;
        gate.lock();  // the first write stalls here until the test lets it go
        gate.unlock();
      }
      // A write renames two files, the backup and the main file, so two writes make four.
      if (step.ends_with("renamed")) ++renames;
    });
    store.SetInt("first", 1);
    while (!held) std::this_thread::yield();
    // The loop above waits until the writer is stalled; otherwise some of these could still join
    // the first write and the count of writes would vary.
    for (int i = 0; i < 500; ++i) store.SetInt("counter", i);
    // Every store returned while the first write was held at its first step.
    EXPECT_EQ(renames, 0);
    // Answered from memory while the disk still has none of it.
    EXPECT_EQ(store.GetInt("counter", -1), 499);
    gate.unlock();
    store.Flush();
    // The held write and one more for the 500 that came in meanwhile.
    EXPECT_EQ(renames, 4);
  }
  FilePreferenceStore reopened(dir.path());
  EXPECT_EQ(reopened.LoadedFrom(), PrefsSource::File);
  EXPECT_EQ(reopened.GetInt("counter", -1), 499);
  EXPECT_EQ(reopened.GetInt("first", 0), 1);
  fs::remove(dir.path() / FilePreferenceStore::kFileName);
  FilePreferenceStore fromBackup(dir.path());
  EXPECT_EQ(fromBackup.LoadedFrom(), PrefsSource::Backup);
  // The backup holds the state before the newest store, so 498 and not 499, although no main file
  // with 498 was ever written.
  EXPECT_EQ(fromBackup.GetInt("counter", -1), 498);
}

// Keys stored just before the store goes (the game quitting) reach the disk.
TEST(FilePreferenceStore, KeysStoredLastAreWrittenWhenTheStoreGoes) {
  TempDir dir;
  {
    FilePreferenceStore store(dir.path());
    // Five keys, each stored four times. Key k is last written at i = 15 + k, so key3 ends at 18.
    // There is no Flush: destroying the store has to finish the work.
    for (int i = 0; i < 20; ++i) store.SetInt("key" + std::to_string(i % 5), i);
  }
  FilePreferenceStore reopened(dir.path());
  for (int k = 0; k < 5; ++k) EXPECT_EQ(reopened.GetInt("key" + std::to_string(k), -1), 15 + k) << k;
}

// --- killed while writing --------------------------------------------------

constexpr int32_t kOld = 1111;
constexpr int32_t kNew = 2222;

// Runs in a forked child: writes old and new values in turn. Never returns.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int killAtStep, int reportFd) {
  Log::SetEchoToStderr(false);
  FilePreferenceStore store(dir);
  int step = 0;
  // A negative number means the child does not kill itself and the parent does it from outside.
  if (killAtStep >= 0) {
    store.SetWriteStepHook([&](std::string_view) {
      // Steps are counted from 0 across all writes. SIGKILL ends the whole process at once, with
      // no destructors and no cleanup of temporary files.
      if (step++ == killAtStep) ::raise(SIGKILL);
    });
  }
  for (int i = 0; i < 1000; ++i) {
    // Starts with the new value because the folder already holds the old one. Alternating makes
    // each store a real change, so none is skipped as unchanged.
    store.SetInt("crash", i % 2 == 0 ? kNew : kOld);
    // Each value on disk before the next, so the kill lands at every step.
    store.Flush();
    // One byte for each value already on disk, which lets the parent time its kill by finished
    // writes.
    if (reportFd >= 0 && ::write(reportFd, "w", 1) != 1) break;
  }
  ::_exit(3);  // only a missing kill gets here; never run the test runner's teardown
}

// Each round prepares a folder, lets a child write to it until SIGKILL, then opens the folder and
// demands one of the two values in full. The first 200 rounds die at a chosen step; the last 40
// are killed from outside, at moments that need not fall on a step.
TEST(FilePreferenceStoreCrash, KilledAtAnyPointLeavesOldOrNew) {
  Log::SetEchoToStderr(false);  // hundreds of fresh stores would each say so
  // A fixed seed, so the same steps are chosen on each run.
  std::mt19937 rng(20240601);
  int sawOld = 0, sawNew = 0;
  constexpr int kStepKills = 200;
  constexpr int kParentKills = 40;
  for (int round = 0; round < kStepKills + kParentKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    {
      // Three writes, so the backup too holds both keys.
      FilePreferenceStore store(dir.path());
      // Stored first and not touched by the child, so it must come through every kill unchanged.
      store.SetInt("steady", 7);
      store.SetInt("crash", kOld);
      store.SetInt("other", 1);
    }
    // Some rounds start from a broken file, so the backup carries the store.
    if (round % 4 == 3) WriteFile(dir.path() / FilePreferenceStore::kFileName, "{\"crash\": ");

    const bool parentKills = round >= kStepKills;
    int pipeFds[2] = {-1, -1};
    if (parentKills) {
      ASSERT_EQ(::pipe(pipeFds), 0);
    }
    const int killAtStep = parentKills ? -1 : static_cast<int>(rng() % 60);
    // With 0 the parent does not wait at all, so the kill can land before the child has even
    // opened its store.
    const int writesBeforeKill = static_cast<int>(rng() % 4);

    // fork carries over only the calling thread, so the child opens a store of its own, with its
    // own writer.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (parentKills) ::close(pipeFds[0]);
      WriteUntilKilled(dir.path(), killAtStep, parentKills ? pipeFds[1] : -1);
    }
    // The parent closes its write end first, so if the child dies early the read returns 0 and
    // fails the check instead of waiting forever.
    if (parentKills) {
      ::close(pipeFds[1]);
      char c;
      for (int i = 0; i < writesBeforeKill; ++i) ASSERT_EQ(::read(pipeFds[0], &c, 1), 1);
      ::kill(child, SIGKILL);
      ::close(pipeFds[0]);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that ran through all its writes exits with 3 and fails here, so a round without a
    // kill cannot pass unnoticed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    LogCapture log;
    FilePreferenceStore after(dir.path());
    // Defaults would mean that neither the main file nor the backup could be read after the kill.
    ASSERT_NE(after.LoadedFrom(), PrefsSource::Defaults) << testing::PrintToString(log.lines);
    EXPECT_EQ(after.GetInt("steady", 0), 7);
    const int32_t value = after.GetInt("crash", 0);
    ASSERT_TRUE(value == kOld || value == kNew) << value;
    (value == kOld ? sawOld : sawNew)++;

    // Whatever the kill left behind must not block the next write.
    after.SetInt("crash", 5);
    after.Flush();
    // 5 is neither the old nor the new value, so it can only come from the write made after the
    // kill.
    EXPECT_EQ(FilePreferenceStore(dir.path()).GetInt("crash", 0), 5);
  }
  // Kills landed on both sides of the moment the new value takes over.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

}  // namespace
}  // namespace engine

/*
 * Builds the screen part of the data folder from the sources under screens and checks a finished
 * folder against the layout the game reads. BuildScreenContent writes texts, sounds and pictures
 * in turn, with the first exception ending the run. ValidateScreenContent reads the files back
 * from the data folder alone and passes one Checker through the check functions, which add their
 * findings to the caller's list and carry on. Both halves share kNavies and the picture job list,
 * so file names and picture sizes agree between them. Paths in the game's own spelling, with
 * either slash, go through plat::GamePath.
 */
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "data/unit_types.h"
#include "platform/binary_io.h"
#include "platform/bitmap.h"
#include "platform/error.h"
#include "platform/jpeg.h"
#include "platform/paths.h"
#include "platform/text_fields.h"
#include "tools/builders.h"
#include "tools/screen_pictures.h"
#include "tools/screen_sounds.h"
#include "tools/screen_texts.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// One row per navy. The row index i ties the tables together: BuildTexts also uses it for
// kNationSources and writes the ranks to file i + 1, so row 2 reads names/bri.txt and
// nations/gb.txt and writes 3RANK.TXT. Reordering one table alone would give a navy another's
// texts.
struct NavyFiles {
    const char* source;  // in content/screens/names, ranks and nations
    const char* nameFile;
    const char* nationText;
};
constexpr NavyFiles kNavies[4] = {
    {"usa", "F30_NUSA.TXT", "USA.TXT"},
    {"ger", "F30_NGER.TXT", "ger.TXT"},
    {"bri", "F30_NBRI.TXT", "GB.TXT"},
    {"jap", "F30_NJAP.TXT", "JAP.TXT"},
};
const char* const kNationSources[4] = {"usa.txt", "ger.txt", "gb.txt", "jap.txt"};

// Other spellings under which the windows load the same files.
const char* const kAlternateSpellings[] = {
    "\\BMP\\MENI\\UVOD.BMP",        "\\BMP\\MENI\\hq.BMP",          "\\BMP\\MENI\\gotovusa.JPG",
    "\\BMP\\MENI\\gotovSCHAR.JPG",  "\\BMP\\MENI\\gotovENG.JPG",    "\\BMP\\MENI\\gotovJAPAN.JPG",
    "\\BMP\\MENI\\GOTOVENG.JPG",    "\\BAZE\\sk1.OBJ",              "/BAZE/SK2.OBJ",
};

// Creates the parent folders as a side effect, so a caller can write to the returned path at once.
// Existing folders are left as they are.
std::string OutPath(const std::string& dataDir, const std::string& rel) {
    std::string p = plat::GamePath(dataDir, rel);
    fs::create_directories(fs::path(p).parent_path());
    return p;
}

void WriteText(const std::string& dataDir, const std::string& rel, const std::string& text) {
    plat::WriteFileBytes(OutPath(dataDir, rel), std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string Source(const std::string& contentDir, const std::string& rel) {
    return (fs::path(contentDir) / "screens" / rel).string();
}

// Returns the bytes as they stand, with no change of encoding. That is why the nation texts pass
// through ToLatin1 afterwards, while help.htm is copied unchanged.
std::string ReadAll(const std::string& path) {
    auto b = plat::ReadFileBytes(path);
    return std::string(b.begin(), b.end());
}

// Works in three passes: paint in parallel, add text on the calling thread, then encode and save
// in parallel. All pictures stay in memory until the last pass, so a painting error or a wrong
// size stops the build before any picture is written.
void BuildPictures(const std::string& dataDir) {
    std::vector<scr::PictureJob> jobs = scr::ScreenPictureJobs();
    std::vector<scr::Pic> pics(jobs.size());
    std::vector<std::string> errors(jobs.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic counter gives each index to exactly one thread. A thread writes only pics[i]
        // and errors[i] of the indices it drew, so the vectors need no lock as long as they are
        // not resized.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                pics[i] = jobs[i].paint();
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the program, so the message is
                // kept in the job's slot and thrown again after the join.
                errors[i] = e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
    // worker.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // Walking in job order reports the first failing job of the list, whichever thread failed
        // first.
        if (!errors[i].empty()) throw plat::GameError(jobs[i].path + ": " + errors[i]);
        if (pics[i].w != jobs[i].w || pics[i].h != jobs[i].h)
            throw plat::GameError(jobs[i].path + ": painted at the wrong size");
        if (jobs[i].text) jobs[i].text(pics[i]);  // fonts are used on this thread only
    }
    // encoding is independent per picture again
    next = 0;
    auto saver = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                plat::Bitmap bmp = pics[i].ToBitmap();
                // Only the path is looked up here; the folders already exist because OutPath runs
                // for every job before the savers start.
                std::string path = plat::GamePath(dataDir, jobs[i].path);
                if (jobs[i].jpeg) plat::SaveJpeg(bmp, path, 90);
                else bmp.SaveToFile(path, 24);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    for (const auto& j : jobs) OutPath(dataDir, j.path);  // folders first, on one thread
    threads.clear();
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(saver);
    for (auto& t : threads) t.join();
    // Painting errors have already thrown above, so any message found here comes from encoding or
    // saving.
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (!errors[i].empty()) throw plat::GameError(jobs[i].path + ": " + errors[i]);
}

void BuildSounds(const std::string& dataDir) {
    for (const auto& e : snd::SoundEffects())
        plat::WriteFileBytes(OutPath(dataDir, "\\EFF\\" + e.file), snd::EncodeWav(e.samples));
}

// The file names and folders written here are the ones CheckNames, CheckRanks, CheckLevelLayout
// and CheckOtherTexts look for; a changed name must be changed there too.
void BuildTexts(const std::string& contentDir, const std::string& dataDir) {
    for (int i = 0; i < 4; ++i) {
        const NavyFiles& nf = kNavies[i];
        auto blocks = txt::ReadNameSource(Source(contentDir, std::string("names/") + nf.source + ".txt"));
        WriteText(dataDir, std::string("\\BAZE\\IME\\") + nf.nameFile, txt::FormatNameFile(blocks));
        auto ranks = txt::ReadRankSource(Source(contentDir, std::string("ranks/") + nf.source + ".txt"));
        WriteText(dataDir, "\\BAZE\\RANK\\" + std::to_string(i + 1) + "RANK.TXT", txt::FormatRankFile(ranks));
        WriteText(dataDir, std::string("\\BAZE\\TXT\\") + nf.nationText,
                  txt::ToLatin1(ReadAll(Source(contentDir, std::string("nations/") + kNationSources[i]))));
    }
    WriteText(dataDir, "/BAZE/LEVEL.TXT", txt::ReadLevelSource(Source(contentDir, "level.txt")));
    for (int k = 1; k <= 3; ++k) {
        std::string rel = "/BAZE/SK" + std::to_string(k) + ".OBJ";
        // an empty table only where none exists: the players' scores are never overwritten
        if (!fs::exists(plat::GamePath(dataDir, rel)))
            plat::WriteFileBytes(OutPath(dataDir, rel), std::vector<std::uint8_t>(15 * 52, 0));
    }
    WriteText(dataDir, "\\help\\help.htm", ReadAll(Source(contentDir, "help.htm")));
    std::string bat = OutPath(dataDir, "\\BIN\\AUT\\tallorn.bat");
    std::string script = txt::DisplayModeScript();
    plat::WriteFileBytes(bat, std::vector<std::uint8_t>(script.begin(), script.end()));
    // Replaces the mode with 0755, after the file exists. CheckOtherTexts reports the script if
    // the owner's execute bit is missing.
    fs::permissions(bat, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
}

// ---------------------------------------------------------------- checks

class Checker {
public:
    // Keeps a reference to the caller's list, which must outlive the checker; the folder name is
    // copied.
    Checker(const std::string& dataDir, std::vector<std::string>& problems) : dir_(dataDir), problems_(problems) {}

    void Problem(const std::string& s) { problems_.push_back(s); }

    // The file as the game resolves it; also reports when it is not spelled as given.
    bool Present(const std::string& rel, std::string* resolved = nullptr) {
        std::string p = plat::GamePath(dir_, rel);
        if (!fs::is_regular_file(p)) {
            Problem("missing: " + rel);
            return false;
        }
        std::string want = plat::NormalizeSeparators(rel);
        std::string name = want.substr(want.find_last_of('/') + 1);
        // Only the last path component is compared, so a folder in another case is not reported. A
        // misspelled file still counts as present and its content is checked as well.
        if (fs::path(p).filename().string() != name) Problem("not spelled as the game names it: " + rel);
        // Set only when the result is true; callers skip the file otherwise.
        if (resolved) *resolved = p;
        return true;
    }
    // Unlike Present, accepts any spelling that GamePath can resolve. The alternate spellings need
    // this, since several of them name one file in different case.
    bool Resolves(const std::string& rel) {
        if (fs::is_regular_file(plat::GamePath(dir_, rel))) return true;
        Problem("missing: " + rel);
        return false;
    }
    std::string Read(const std::string& path) { return ReadAll(path); }

private:
    std::string dir_;
    std::vector<std::string>& problems_;
};

void CheckPictures(Checker& c) {
    // Uses the builder's own job list, so a new picture is checked without a change here. The jobs
    // serve only for path, size and format; nothing is painted.
    for (const auto& j : scr::ScreenPictureJobs()) {
        std::string p;
        if (!c.Present(j.path, &p)) continue;
        try {
            plat::Bitmap b = plat::LoadPicture(p);
            if (b.Width() != j.w || b.Height() != j.h)
                c.Problem(j.path + ": " + std::to_string(b.Width()) + " x " + std::to_string(b.Height()) + ", expected " +
                          std::to_string(j.w) + " x " + std::to_string(j.h));
            // A JPEG file starts with the bytes FF D8. This catches a picture that loads well but
            // was saved in another format under a JPEG name.
            if (j.jpeg) {
                auto bytes = plat::ReadFileBytes(p);
                if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) c.Problem(j.path + ": not a JPEG file");
            }
        } catch (const std::exception& e) {
            c.Problem(j.path + ": " + e.what());
        }
    }
    for (const char* alt : kAlternateSpellings) c.Resolves(alt);
}

// Little-endian read without a bounds check: the caller must make sure that o + 3 lies inside b.
// The top byte is cast first because shifting a value of 128 or more by 24 would not fit a signed
// int.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t o) {
    return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t o) { return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8)); }

void CheckSounds(Checker& c) {
    // longest sensible length of each effect: cut off by the next sound anyway
    const std::map<std::string, double> maxSeconds = {
        {"SIR10.WAV", 1.5}, {"SIR_SON.WAV", 1.5}, {"SIR20.WAV", 1.5}, {"SIR30.WAV", 1.6}, {"SIR_AV.WAV", 1.5},
        {"BUM_FRCO.WAV", 1.0}, {"BUM_SUB.WAV", 1.3}, {"BUM_DE.WAV", 1.0}, {"BUM_CR.WAV", 1.2}, {"BUM_BB.WAV", 1.6},
        {"BUM_AV.WAV", 1.4}, {"BUM_ART.WAV", 1.4}, {"POTOP.WAV", 2.0}, {"1CLICK.wav", 0.15}};
    // The table above decides which sounds are checked, not snd::SoundEffects, so a new effect
    // needs an entry in both.
    for (const auto& [file, most] : maxSeconds) {
        std::string p;
        if (!c.Present("\\EFF\\" + file, &p)) continue;
        auto b = plat::ReadFileBytes(p);
        // The size test comes first and protects the header reads here and below, the furthest of
        // which ends at byte 43. The data chunk must start at byte 36, so a WAV with further
        // chunks before it is refused.
        if (b.size() < 44 || std::memcmp(&b[0], "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4) || std::memcmp(&b[12], "fmt ", 4) ||
            std::memcmp(&b[36], "data", 4)) {
            c.Problem(file + ": not a plain WAV file");
            continue;
        }
        if (U16(b, 20) != 1 || U16(b, 22) != 1 || U32(b, 24) != 22050 || U16(b, 34) != 16)
            c.Problem(file + ": expected 16-bit PCM mono at 22050 Hz");
        std::uint32_t data = U32(b, 40);
        if (data == 0 || data + 44 > b.size() || U32(b, 4) != b.size() - 8) c.Problem(file + ": sizes in the header do not match");
        // Two bytes per sample at 22050 samples a second: 44100 data bytes last 1.0 s, and a limit
        // of 1.5 s allows 66150.
        double seconds = data / 2.0 / 22050.0;
        if (seconds > most) c.Problem(file + ": " + std::to_string(seconds) + " s is longer than the game waits");
    }
}

std::vector<std::string> FileLines(const std::string& text) { return plat::TextLines(text); }

// Looks at the first four characters only and leaves v untouched on failure. CheckNames relies on
// this when it presets l3 and l4 to 0.
bool FieldInt(const std::string& line, int& v) {
    // As the game reads it.
    const std::optional<long> x = plat::ParseInt(plat::TrimView(std::string_view(line).substr(0, 4)));
    if (!x) return false;
    v = static_cast<int>(*x);
    return true;
}

void CheckNames(Checker& c) {
    for (const auto& nf : kNavies) {
        std::string rel = std::string("\\BAZE\\IME\\") + nf.nameFile, p;
        if (!c.Present(rel, &p)) continue;
        auto lines = FileLines(c.Read(p));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int v;
            if (!FieldInt(lines[i], v)) c.Problem(rel + ": line " + std::to_string(i + 1) + " does not begin with a number");
        }
        for (int cls : txt::RequiredNameClasses()) {
            std::size_t h = 0;
            int v = 0;
            while (h < lines.size() && !(FieldInt(lines[h], v) && v == cls)) ++h;
            if (h == lines.size()) {
                c.Problem(rel + ": no names of class " + std::to_string(cls));
                continue;
            }
            // Four lines must follow the heading even for a class with ten names, because the
            // third and fourth decide the count below.
            if (h + 4 >= lines.size()) {
                c.Problem(rel + ": class " + std::to_string(cls) + " has fewer than four name lines");
                continue;
            }
            int l3 = 0, l4 = 0;
            FieldInt(lines[h + 3], l3);
            FieldInt(lines[h + 4], l4);
            // Names stand five to a line. If the fourth line after the heading still carries the
            // class number there are 20, if only the third does 15, otherwise 10.
            int count = l4 == cls ? 20 : (l3 == cls ? 15 : 10);
            std::set<std::string> names;
            for (int k = 0; k < count; ++k) {
                const std::string& line = lines[h + 1 + k / 5];
                // Four characters of number come first, then columns of 16. Name index k = 7 is in
                // the second name line (7 / 5 = 1) at column 4 + 2 * 16 = 36.
                std::size_t at = 4 + static_cast<std::size_t>(k % 5) * 16;
                std::string field = line.size() > at ? line.substr(at, 16) : std::string();
                const std::string name(plat::TrimRightView(std::string_view(field).substr(0, 15), " "));
                // Only the fifth name of a line may be shorter than its column, since the line may
                // end right after it.
                if (field.size() < 16 && k % 5 != 4)
                    c.Problem(rel + ": class " + std::to_string(cls) + " name " + std::to_string(k + 1) + " is not in its 16-character column");
                if (field.size() == 16 && field[15] != ' ')
                    c.Problem(rel + ": class " + std::to_string(cls) + " name " + std::to_string(k + 1) + " runs past 15 characters");
                if (name.empty() || name[0] == ' ')
                    c.Problem(rel + ": class " + std::to_string(cls) + " name " + std::to_string(k + 1) + " is empty or misaligned");
                else if (!names.insert(name).second)
                    c.Problem(rel + ": class " + std::to_string(cls) + " names " + name + " twice");
            }
        }
    }
}

void CheckRanks(Checker& c) {
    for (int n = 1; n <= 4; ++n) {
        std::string rel = "\\BAZE\\RANK\\" + std::to_string(n) + "RANK.TXT", p;
        if (!c.Present(rel, &p)) continue;
        auto lines = FileLines(c.Read(p));
        if (lines.size() != 28) c.Problem(rel + ": " + std::to_string(lines.size()) + " ranks, expected 28");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // number, then a 6-character field, then the title, read as the game does
            const std::string& l = lines[i];
            std::size_t a = l.find_first_not_of(' ');
            // b is the position after the digits, or npos when they run to the end of the line.
            // With no digit at all b equals a, which the next test reports.
            std::size_t b = a == std::string::npos ? a : l.find_first_not_of("0123456789", a);
            if (a == std::string::npos || b == a) {
                c.Problem(rel + ": line " + std::to_string(i + 1) + " has no rank number");
                continue;
            }
            const int num = static_cast<int>(plat::ParseInt(std::string_view(l).substr(a, b - a)).value_or(0));
            // With a number ending before position 3, the title is taken from position 9, at most
            // 23 characters. A line that ends sooner gives an empty title, reported below.
            std::string title = b == std::string::npos || l.size() <= b + 6 ? std::string() : l.substr(b + 6, 23);
            title = plat::Trim(title, " ");
            if (num != static_cast<int>(i) + 1) c.Problem(rel + ": line " + std::to_string(i + 1) + " holds rank " + std::to_string(num));
            if (title.empty()) c.Problem(rel + ": rank " + std::to_string(i + 1) + " has no title");
            if (b != std::string::npos && l.size() > b + 6 + 23) c.Problem(rel + ": rank " + std::to_string(i + 1) + " title longer than 23");
        }
    }
}

void CheckLevelLayout(Checker& c) {
    std::string p;
    if (!c.Present("/BAZE/LEVEL.TXT", &p)) return;
    InitUnitTypes();
    auto lines = FileLines(c.Read(p));
    if (lines.empty()) c.Problem("LEVEL.TXT is empty");
    std::set<std::pair<int, std::pair<int, int>>> cells;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        int v[4];
        bool ok = true;
        // Reading stops at the first field that fails, leaving the rest of v unset; the continue
        // below keeps those values from being used. Anything after the fourth number is ignored.
        for (int& x : v) ok = ok && static_cast<bool>(in >> x);
        std::string where = "LEVEL.TXT line " + std::to_string(i + 1);
        if (!ok) {
            c.Problem(where + ": four numbers expected");
            continue;
        }
        int pnl = v[0], x = v[1], row = v[2], t = v[3];
        // Panels 1 to 3 hold unit cells, numbers 10 to 39 hold labels. The same four fields are
        // judged by different limits in each case.
        if (pnl >= 1 && pnl <= 3) {
            // Types 50 to 79 cover two rows, so they may start no lower than row 4. Type 60 at row
            // 4 claims rows 4 and 5, and another unit in either cell is reported as a duplicate.
            bool twoCell = t >= 50 && t <= 79;
            if (x < 1 || x > 5 || row < 1 || row > (twoCell ? 4 : 5)) c.Problem(where + ": cell outside the panel");
            // The range test must stay in front, as it keeps t from indexing outside GUnitTypes.
            if (t < 0 || t > 150 || !GUnitTypes[t].Defined() || t >= 100) c.Problem(where + ": not a unit type with a picture");
            for (int r = row; r <= row + (twoCell ? 1 : 0); ++r)
                if (!cells.insert({pnl, {x, r}}).second) c.Problem(where + ": cell used twice");
        } else if (pnl >= 10 && pnl / 10 <= 3) {
            if (!(t == 10 || (t >= 0 && t <= 7))) c.Problem(where + ": label picture 0..7 or frame 10 expected");
            // A label is taken as 51 wide in a panel of 216, so x may run from 0 to 165.
            if (x < 0 || x + 51 > 216 || row + 14 < 0) c.Problem(where + ": label outside its panel");
        } else {
            c.Problem(where + ": no level panel " + std::to_string(pnl));
        }
    }
}

void CheckOtherTexts(Checker& c) {
    for (const auto& nf : kNavies) {
        std::string rel = std::string("\\BAZE\\TXT\\") + nf.nationText, p;
        if (!c.Present(rel, &p)) continue;
        auto lines = FileLines(c.Read(p));
        if (lines.size() < 5) c.Problem(rel + ": too short");
        if (lines.size() > 26) c.Problem(rel + ": more lines than the page shows");
        // The nation texts are written as Latin-1, one byte per character, so size() counts
        // characters here.
        for (const auto& l : lines)
            if (l.size() > 90) c.Problem(rel + ": a line wider than the page");
    }
    for (int k = 1; k <= 3; ++k) {
        std::string rel = "/BAZE/SK" + std::to_string(k) + ".OBJ", p;
        if (!c.Present(rel, &p)) continue;
        auto b = plat::ReadFileBytes(p);
        // The exact size also makes the row test below possible: its last read is at 14 * 52 + 44
        // = 772 of 780 bytes. The zero-filled table from BuildTexts passes both.
        if (b.size() != 15 * 52) {
            c.Problem(rel + ": " + std::to_string(b.size()) + " bytes, expected 780");
            continue;
        }
        for (int r = 0; r < 15; ++r)
            if (b[static_cast<std::size_t>(r) * 52 + 44] > 3) c.Problem(rel + ": row " + std::to_string(r + 1) + " has no game mode");
    }
    std::string p;
    if (c.Present("\\help\\help.htm", &p)) {
        std::string h = c.Read(p);
        if (h.find("<html") == std::string::npos || h.find("</html>") == std::string::npos) c.Problem("help.htm is not an HTML page");
    }
    if (c.Present("\\BIN\\AUT\\tallorn.bat", &p)) {
        std::string s = c.Read(p);
        // rfind with position 0 matches only at the very start, where the system looks for the
        // interpreter line.
        if (s.rfind("#!/bin/sh", 0) != 0) c.Problem("tallorn.bat is not a shell script");
        struct stat st {};
        if (stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXUSR)) c.Problem("tallorn.bat is not executable");
    }
}

}  // namespace

void BuildScreenContent(const std::string& contentDir, const std::string& dataDir) {
    BuildTexts(contentDir, dataDir);
    BuildSounds(dataDir);
    BuildPictures(dataDir);
}

void ValidateScreenContent(const std::string& dataDir, std::vector<std::string>& problems) {
    Checker c(dataDir, problems);
    CheckPictures(c);
    CheckSounds(c);
    CheckNames(c);
    CheckRanks(c);
    CheckLevelLayout(c);
    CheckOtherTexts(c);
}

}  // namespace tools

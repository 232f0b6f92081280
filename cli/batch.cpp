#include "cli/batch.h"

#include "core/file_batch.h"
#include "core/folders.h"
#include "core/output_file.h"
#include "core/text_input.h"
#include "export/game_frames.h"
#include "export/outputs.h"
#include "export/save.h"
#include "files/diagram_position.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr const char PROGRAM[] = "veziroza-render";
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_INTERRUPTED = 130;

// Files staged before one flush commits them, and the longest a staged file waits for it.
constexpr std::size_t COMMIT_FILES = 1024;
constexpr double COMMIT_SECONDS = 1.0;
// The longest message a worker sends about one position; a pipe passes it in one piece.
constexpr std::size_t MAX_MESSAGE = 1500;
// Folders held open for their claims; the temporaries of more are swept only when old.
constexpr std::size_t MAX_CLAIMED_FOLDERS = 256;

volatile std::sig_atomic_t interrupted = 0;
void on_interrupt(int) {
    interrupted = 1;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---- Names ------------------------------------------------------------------------------------

// Keeps letters, digits, "-_.+=" and the bytes of non-ASCII letters; any other run of characters
// (spaces, commas, slashes) becomes one "_". A leading dot would hide the file, so it goes too.
std::string safe_part(const std::string& value) {
    std::string out;
    for (unsigned char c : value) {
        const bool keep = std::isalnum(c) || c >= 0x80 || std::strchr("-_.+=", c);
        if (keep)
            out += static_cast<char>(c);
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && (out.back() == '_' || out.back() == '.')) out.pop_back();
    while (!out.empty() && (out.front() == '_' || out.front() == '.')) out.erase(0, 1);
    return out;
}

constexpr const char FIELD_LETTERS[] = "nigwbrpl";
// A part of a name longer than this is cut, at a character: with a "-12" of a name met again and
// the extension it stays within the 255 bytes a file system takes.
constexpr std::size_t MAX_NAME_PART = 200;

std::string field_value(char field, int width, const BatchPosition& p) {
    switch (field) {
    case 'n': {
        std::string digits = std::to_string(p.number);
        if (static_cast<int>(digits.size()) < width)
            digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
        return digits;
    }
    case 'i':
        return safe_part(p.id);
    case 'g':
        return p.game ? std::to_string(p.game) : "";
    case 'w':
        return safe_part(p.white);
    case 'b':
        return safe_part(p.black);
    case 'r':
        return safe_part(p.round);
    case 'p':
        return p.ply >= 0 ? std::to_string(p.ply) : "";
    default: // 'l'
        return p.line ? std::to_string(p.line) : "";
    }
}

std::string couldnt_write(const std::string& path) {
    return "could not write " + path;
}

// ---- Results between the workers and the main process ----------------------------------------

struct Result {
    std::int32_t index = 0;   // into the positions
    std::int32_t written = 0; // files written
    std::int32_t kept = 0;    // files that existed and were kept
    std::int32_t failed = 0;  // files that could not be written
    std::string message;      // why, when any failed
};

// Sends results through a pipe, each in one write so that the workers' records never mix.
void send_result(int fd, const Result& r) {
    const std::string message = r.message.substr(0, MAX_MESSAGE);
    const std::int32_t head[5] = {r.index, r.written, r.kept, r.failed,
                                  static_cast<std::int32_t>(message.size())};
    std::string record(reinterpret_cast<const char*>(head), sizeof head);
    record += message;
    const char* at = record.data();
    std::size_t left = record.size();
    while (left > 0) {
        const ssize_t n = write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Reads whole records out of the bytes received so far.
bool take_result(std::string& received, Result& r) {
    std::int32_t head[5];
    if (received.size() < sizeof head) return false;
    std::memcpy(head, received.data(), sizeof head);
    const std::size_t size = sizeof head + static_cast<std::size_t>(head[4]);
    if (received.size() < size) return false;
    r.index = head[0];
    r.written = head[1];
    r.kept = head[2];
    r.failed = head[3];
    r.message = received.substr(sizeof head, static_cast<std::size_t>(head[4]));
    received.erase(0, size);
    return true;
}

// What all processes share: the next position to take and the order to stop.
struct SharedState {
    std::atomic<int> next{0};
    std::atomic<int> stop{0};
};

struct Job {
    const BatchSettings& settings;
    const std::vector<BatchPosition>& positions;
    const std::vector<std::string>& names;   // paths without the extension
    const std::vector<std::string>& refused; // why a position has no name; empty when it has
};

std::string path_of(const Job& job, std::size_t index, const OutputFormat& format) {
    return job.names[index] + "." + format.extension;
}

// Takes positions until none is left or the run is stopped; renders each into its files,
// staged, and commits them with one flush for many. Every result is reported once its files
// are committed.
void work(const Job& job, SharedState& shared, const std::function<void(const Result&)>& report) {
    FileBatch batch;
    std::vector<Result> pending;
    std::vector<std::vector<std::string>> pending_paths;
    auto first_staged = std::chrono::steady_clock::now();
    auto commit = [&] {
        const std::vector<std::string> failed = batch.commit();
        for (std::size_t i = 0; i < pending.size(); ++i) {
            Result& r = pending[i];
            for (const std::string& path : pending_paths[i])
                if (std::find(failed.begin(), failed.end(), path) != failed.end()) {
                    --r.written;
                    ++r.failed;
                    r.message += (r.message.empty() ? "" : "; ") + couldnt_write(path);
                }
            report(r);
        }
        pending.clear();
        pending_paths.clear();
    };
    const int count = static_cast<int>(job.positions.size());
    while (!interrupted && !shared.stop.load()) {
        const int index = shared.next.fetch_add(1);
        if (index >= count) break;
        const BatchPosition& position = job.positions[static_cast<std::size_t>(index)];
        Result r;
        r.index = index;
        std::vector<std::string> staged;
        const std::string& refusal = job.refused[static_cast<std::size_t>(index)];
        const BuiltDiagram built =
            refusal.empty() ? diagram_of(position, job.settings.diagram) : BuiltDiagram{};
        if (!refusal.empty() || !built.error.empty()) {
            r.failed = static_cast<int>(job.settings.formats.size());
            r.message = refusal.empty() ? built.error : refusal;
        } else {
            for (const OutputFormat* format : job.settings.formats) {
                const std::string path = path_of(job, static_cast<std::size_t>(index), *format);
                if (job.settings.keep && access(path.c_str(), F_OK) == 0) {
                    ++r.kept;
                    continue;
                }
                if (batch.size() == 0) first_staged = std::chrono::steady_clock::now();
                if (batch.add(path, format->bytes(built.diagram, built.options))) {
                    ++r.written;
                    staged.push_back(path);
                } else {
                    ++r.failed;
                    r.message += (r.message.empty() ? "" : "; ") + couldnt_write(path);
                }
            }
        }
        pending.push_back(std::move(r));
        pending_paths.push_back(std::move(staged));
        if (batch.size() >= COMMIT_FILES || seconds_since(first_staged) >= COMMIT_SECONDS) commit();
    }
    // Whatever was staged is whole: an interrupted run commits it too.
    commit();
}

// ---- Progress -----------------------------------------------------------------------------------

class Progress {
  public:
    Progress(std::size_t total, bool shown)
        : total_(total), shown_(shown), start_(std::chrono::steady_clock::now()) {}
    void step(std::size_t done) {
        done_ = done;
        if (!shown_) return;
        const double now = seconds_since(start_);
        if (done_ < total_ && now - last_ < 0.1) return;
        last_ = now;
        const double rate = now > 0 ? static_cast<double>(done_) / now : 0;
        const int width = 30;
        const int filled = total_ ? static_cast<int>(width * done_ / total_) : width;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(width, '.');
        char left[32] = "";
        if (rate > 0 && done_ < total_) {
            const long seconds = static_cast<long>(static_cast<double>(total_ - done_) / rate);
            std::snprintf(left, sizeof left, ", %ld:%02ld left", seconds / 60, seconds % 60);
        }
        std::fprintf(stderr, "\r[%s] %zu/%zu, %.0f/s%s\033[K", bar.c_str(), done_, total_, rate,
                     left);
        std::fflush(stderr);
    }
    void clear() {
        if (shown_) std::fputs("\r\033[K", stderr);
    }
    double seconds() const { return seconds_since(start_); }

  private:
    std::size_t total_, done_ = 0;
    bool shown_;
    std::chrono::steady_clock::time_point start_;
    double last_ = -1;
};

// ---- Folders --------------------------------------------------------------------------------

std::string folder_of(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

long core_count() {
    cpu_set_t set;
    const long cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                   : sysconf(_SC_NPROCESSORS_ONLN);
    return cores < 1 ? 1 : cores;
}

// The threads that read a game file: as many as the workers asked, within the cores.
int reader_count(const BatchSettings& settings) {
    const long cores = core_count();
    return static_cast<int>(settings.jobs > 0 ? std::min<long>(settings.jobs, cores) : cores);
}

// The workers of a run: as asked, or one per core; no more than the cores, which more would only
// share, and no more than the memory holds when each draws a large picture.
int worker_count(const BatchSettings& settings) {
    const long cores = core_count();
    long jobs = settings.jobs > 0 ? settings.jobs : cores;
    if (jobs > cores) {
        std::fprintf(stderr, "%s: note: -j %ld: %ld workers, one per core\n", PROGRAM, jobs, cores);
        jobs = cores;
    }
    bool png = false;
    for (const OutputFormat* f : settings.formats) png |= std::strcmp(f->extension, "png") == 0;
    if (!png) return static_cast<int>(jobs);
    // A worker holds the picture's pixels, four bytes each, and about as much again while it
    // encodes them; the workers together keep to half the memory.
    const double pixels = static_cast<double>(settings.diagram.png_pixels);
    const double need = 8.0 * pixels * pixels + 64.0 * 1024 * 1024;
    const double memory =
        static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
    if (memory <= 0) return static_cast<int>(jobs);
    const long fit = std::max(1L, static_cast<long>(memory / 2 / need));
    if (jobs > fit) {
        std::fprintf(stderr,
                     "%s: note: --px %d: %ld workers, as each needs about %.0f MB of the %.0f MB "
                     "of memory\n",
                     PROGRAM, settings.diagram.png_pixels, fit, need / (1024 * 1024),
                     memory / (1024 * 1024));
        jobs = fit;
    }
    return static_cast<int>(jobs);
}

} // namespace

std::string check_name_pattern(const std::string& pattern) {
    if (pattern.empty()) return "the name pattern is empty";
    if (pattern[0] == '/') return "the name pattern must name files inside --out-dir";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        std::size_t j = i + 1;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
        if (j >= pattern.size()) return "the name pattern ends with an unfinished field";
        const char field = pattern[j];
        if (field == '%' && j == i + 1) {
            i = j;
            continue;
        }
        if (!std::strchr(FIELD_LETTERS, field))
            return std::string("unknown field %") + field +
                   " in the name pattern (fields: %n, %04n, %i, %g, %w, %b, %r, %p, %l, %%)";
        if (j > i + 1 && field != 'n') return "only %n takes a width, as in %04n";
        i = j;
    }
    std::string::size_type start = 0;
    while (start <= pattern.size()) {
        const std::string::size_type slash = pattern.find('/', start);
        const std::string part = pattern.substr(start, slash - start);
        if (part == "..") return "the name pattern must name files inside --out-dir";
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return "";
}

std::string name_of(const std::string& pattern, const BatchPosition& position,
                    std::string* refused) {
    std::string name;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            name += pattern[i];
            continue;
        }
        std::size_t j = i + 1;
        int width = 0;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
            width = std::min(width * 10 + (pattern[j++] - '0'), 20);
        if (j >= pattern.size()) break;
        if (pattern[j] == '%')
            name += '%';
        else
            name += field_value(pattern[j], width, position);
        i = j;
    }
    // A name with no file part left takes the number.
    if (name.empty() || name.back() == '/') name += field_value('n', 4, position);
    // Checked as filled in: "..%i" with an empty id is "..".
    std::string path;
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        std::string part = name.substr(start, slash - start);
        start = slash + 1;
        if (part.empty()) continue; // "%w/%b" with no %w: the two slashes are one
        if (part == "." || part == "..") {
            if (refused)
                *refused = "the name " + name + " has a part \"" + part +
                           "\"; names stay inside --out-dir";
            return "";
        }
        if (part.size() > MAX_NAME_PART) {
            std::size_t cut = MAX_NAME_PART;
            while (cut > 0 && (static_cast<unsigned char>(part[cut]) & 0xC0) == 0x80) --cut;
            part.resize(cut);
        }
        if (!path.empty()) path += '/';
        path += part;
    }
    return path;
}

std::vector<std::string> unique_names(const std::string& pattern,
                                      const std::vector<BatchPosition>& positions,
                                      std::vector<std::string>* refused) {
    std::vector<std::string> names;
    names.reserve(positions.size());
    if (refused) refused->assign(positions.size(), "");
    std::unordered_set<std::string> taken;
    taken.reserve(positions.size());
    // The next number to try for a name met again: numbers only grow, so none is tried twice.
    std::unordered_map<std::string, int> next_number;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::string why;
        std::string name = name_of(pattern, positions[i], &why);
        if (name.empty()) {
            if (refused) (*refused)[i] = why;
            names.emplace_back();
            continue;
        }
        if (taken.count(name)) {
            int& n = next_number.emplace(name, 2).first->second;
            while (taken.count(name + "-" + std::to_string(n))) ++n;
            name += "-" + std::to_string(n++);
        }
        taken.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

BuiltDiagram diagram_of(const BatchPosition& position, const DiagramOptions& options) {
    const Side side = position.side_known ? position.position.side : NO_SIDE;
    return build_diagram(options, [&](Diagram& d) {
        put_position_on_diagram(d, position.position, side, position.arrows, position.squares);
    });
}

namespace {

// A player's name as a diagram's source gives it: the surname of "Surname, Given names".
std::string surname(const std::string& name) {
    const std::size_t comma = name.find(',');
    return comma == std::string::npos || comma == 0 ? name : name.substr(0, comma);
}

// Whether a caption says who moves, as "White to play and win" does.
bool names_the_mover(const std::string& caption) {
    std::string lower;
    for (char c : caption) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("white to ") != std::string::npos ||
           lower.find("black to ") != std::string::npos;
}

} // namespace

SheetEntry sheet_entry_of(const BatchPosition& position, const Diagram& diagram) {
    SheetEntry e;
    e.diagram = diagram;
    // The caption says who moves; the board keeps its square.
    e.diagram.side_to_move = NO_SIDE;
    e.number = std::to_string(position.number) + ".";
    e.heading = e.number;
    // The author's caption, an EPD c0 or a game's diagram comment, and where it comes from.
    e.caption = !position.comment.empty() ? position.comment : position.caption;
    // The side is said once: not in the heading when the caption says it.
    if (position.side_known && !names_the_mover(e.caption))
        e.heading += position.position.side == chess::WHITE ? " White to move" : " Black to move";
    if (!position.id.empty()) {
        e.source = position.id;
    } else if (position.game) {
        e.source = surname(position.white) + " \u2013 " + surname(position.black);
        const std::string year = position.date.substr(0, 4);
        if (year.size() == 4 && year.find_first_not_of("0123456789") == std::string::npos)
            e.source_tail = ", " + year;
    }
    e.solution = position.solution;
    return e;
}

namespace {

// Writes the worksheet of the positions that were read; false, said why, when it cannot.
bool write_sheet(const BatchSettings& settings, const std::vector<BatchPosition>& positions) {
    std::vector<SheetEntry> entries;
    entries.reserve(positions.size());
    int show_coordinates = settings.diagram.coordinates > 0 ? 1 : 0;
    for (const BatchPosition& p : positions) {
        const BuiltDiagram built = diagram_of(p, settings.diagram);
        if (!built.error.empty()) continue; // reported with the files
        entries.push_back(sheet_entry_of(p, built.diagram));
        show_coordinates = built.show_coordinates;
    }
    SheetLayout layout = settings.sheet_layout;
    layout.show_coordinates = show_coordinates;
    std::string why;
    const std::string pdf = sheet_pdf_bytes(entries, layout, &why);
    if (pdf.empty()) {
        std::fprintf(stderr, "%s: the worksheet %s could not be made: %s\n", PROGRAM,
                     settings.sheet.c_str(), why.c_str());
        return false;
    }
    int error = 0;
    if (!write_file_whole(settings.sheet, pdf, &error)) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, settings.sheet.c_str(),
                     error ? std::strerror(error) : "could not be written");
        return false;
    }
    return true;
}

} // namespace

namespace {

// What the workers made of the positions, by position, and what went wrong with the workers.
struct Collected {
    std::vector<Result> results;
    std::vector<bool> reported;
    std::string trouble;
};

// The folders a run holds claimed to its end, so that no other run takes its temporaries for
// ones a killed run left.
struct FolderClaims {
    std::vector<int> fds;
    FolderClaims() = default;
    FolderClaims(const FolderClaims&) = delete;
    FolderClaims& operator=(const FolderClaims&) = delete;
    ~FolderClaims() {
        for (int fd : fds) close(fd);
    }
};

// Reads the file of positions and reports its bad lines and games; false, said why, when it
// cannot be read at all.
bool read_input(const BatchSettings& settings, BatchInput& input) {
    // Worded as for every other input of the renderer: "cannot read PATH: why".
    input = read_batch_input(settings.input, settings.choice, reader_count(settings));
    if (!input.opened) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", PROGRAM, settings.input.c_str(),
                     input.problem.c_str());
        return false;
    }
    // Read up to where it could be: what came before is drawn, and the run fails.
    if (!input.problem.empty())
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, settings.input.c_str(),
                     input.problem.c_str());
    // A game's own errors name the game already.
    for (const BatchInputError& e : input.errors)
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, settings.input.c_str(),
                     (e.reason.compare(0, e.where.size(), e.where) == 0 ? e.reason
                                                                        : e.where + ": " + e.reason)
                         .c_str());
    return true;
}

// The path of each position's files without the extension, in the output folder, and why a
// position has none.
std::vector<std::string> plan_names(const BatchSettings& settings,
                                    const std::vector<BatchPosition>& positions,
                                    std::vector<std::string>& refused) {
    std::vector<std::string> names = unique_names(settings.name_pattern, positions, &refused);
    const std::string out_dir = settings.out_dir.empty() ? "." : settings.out_dir;
    for (std::string& name : names) name = out_dir + "/" + name;
    return names;
}

// Makes the folders of the files, sweeps what a killed run left in them, and fills the image
// set once in each folder when the files need it. False, said why, when a folder cannot be made;
// an image set that cannot be filled is said and sets failed.
bool prepare_folders(const BatchSettings& settings, const std::vector<std::string>& names,
                     bool needs_images, FolderClaims& claims, bool& failed) {
    std::vector<std::string> folders;
    for (const std::string& name : names) {
        const std::string folder = folder_of(name);
        if (folders.empty() || folders.back() != folder) folders.push_back(folder);
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders) {
        const std::string failure = make_folders(folder);
        if (!failure.empty()) {
            std::fprintf(stderr, "%s: %s\n", PROGRAM, failure.c_str());
            return false;
        }
        // What a killed run left there goes; the claims stay open to the end of this run.
        for (const std::string& swept : {folder, folder + "/gifs"}) {
            if (claims.fds.size() >= MAX_CLAIMED_FOLDERS) {
                sweep_stale_temporaries(swept);
                continue;
            }
            const int claim = claim_folder_and_sweep(swept);
            if (claim >= 0) claims.fds.push_back(claim);
        }
        if (needs_images) {
            const SaveFailures filling =
                fill_image_set(settings.image_source, folder + "/gifs", Messages::CAUSES);
            if (filling.count > 0) {
                std::string message = filling.message();
                while (!message.empty() && message.back() == '\n') message.pop_back();
                std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
                failed = true;
            }
        }
    }
    return true;
}

// Renders the positions on as many processes as asked and useful, in this one when one is
// enough or no other can be started. False, said why, when the workers cannot share memory.
bool run_workers(const Job& job, int jobs, Progress& progress, Collected& collected) {
    const std::size_t total = job.positions.size();
    collected.results.assign(total, Result{});
    collected.reported.assign(total, false);
    void* memory = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        std::fprintf(stderr, "%s: no memory to share between the workers\n", PROGRAM);
        return false;
    }
    SharedState* shared = new (memory) SharedState();
    std::size_t done = 0;
    auto collect = [&](const Result& r) {
        if (r.index < 0 || static_cast<std::size_t>(r.index) >= total) return;
        const std::size_t i = static_cast<std::size_t>(r.index);
        collected.results[i] = r;
        if (!collected.reported[i]) ++done;
        collected.reported[i] = true;
        progress.step(done);
    };

    int fds[2] = {-1, -1};
    if (jobs > 1 && pipe(fds) != 0) {
        std::fprintf(stderr,
                     "%s: note: no pipe for workers; the positions are rendered one at a "
                     "time\n",
                     PROGRAM);
        jobs = 1;
    }
    std::vector<pid_t> workers;
    if (jobs > 1) {
        std::fflush(nullptr);
        for (int w = 0; w < jobs; ++w) {
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                work(job, *shared, [&](const Result& r) { send_result(fds[1], r); });
                close(fds[1]);
                _exit(0);
            }
            if (pid < 0) {
                // Fewer workers take the same positions; none is lost.
                std::fprintf(stderr, "%s: note: %zu of %d workers started (%s)\n", PROGRAM,
                             workers.size(), jobs, std::strerror(errno));
                break;
            }
            workers.push_back(pid);
        }
        if (workers.empty()) {
            close(fds[0]);
            close(fds[1]);
        }
    }
    if (workers.empty()) {
        work(job, *shared, collect);
    } else {
        close(fds[1]);
        std::string received;
        char buffer[65536];
        for (;;) {
            if (interrupted) shared->stop = 1;
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                progress.step(done);
                continue;
            }
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
            Result r;
            while (take_result(received, r)) collect(r);
        }
        close(fds[0]);
        for (pid_t pid : workers) {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                collected.trouble = "a worker process stopped before its end";
        }
    }
    munmap(memory, sizeof(SharedState));
    return true;
}

// How the positions went.
struct Tally {
    std::size_t written = 0, kept = 0, rendered = 0, bad = 0;
};

// Says what failed, in the order of the file whatever the order the workers finished in.
Tally report_failures(const BatchSettings& settings, const BatchInput& input,
                      const Collected& collected) {
    Tally tally;
    tally.bad = input.errors.size();
    for (std::size_t i = 0; i < input.positions.size(); ++i) {
        const Result& r = collected.results[i];
        if (!collected.reported[i]) {
            // Not taken before an interruption, or lost with a worker that stopped.
            if (!interrupted) ++tally.bad;
            continue;
        }
        tally.written += static_cast<std::size_t>(r.written);
        tally.kept += static_cast<std::size_t>(r.kept);
        if (r.failed == 0) {
            ++tally.rendered;
            continue;
        }
        ++tally.bad;
        const BatchPosition& p = input.positions[i];
        const std::string where =
            p.game ? "game " + std::to_string(p.game) : "line " + std::to_string(p.line);
        std::fprintf(stderr, "%s: %s: %s: %s\n", PROGRAM, settings.input.c_str(), where.c_str(),
                     r.message.c_str());
    }
    if (!collected.trouble.empty())
        std::fprintf(stderr, "%s: %s\n", PROGRAM, collected.trouble.c_str());
    return tally;
}

// One animation per game of the PGN file, one after the other once the positions are done: the
// names come from the pattern with the game's number and tags, a name met again taking "-2" as
// the positions' do. A broken game is animated up to its bad move (the reading has said where
// it broke). False, each cause said, when an animation could not be made or written.
bool write_game_gifs(const BatchSettings& settings, FolderClaims& claims, Tally& tally) {
    auto cannot_read = [&](const TextInput& in) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", PROGRAM, settings.input.c_str(),
                     in.problem().c_str());
        return false;
    };
    // The names first, from the tags alone.
    std::vector<BatchPosition> games;
    {
        TextInput in(settings.input);
        if (!in.is_open()) return cannot_read(in);
        PgnReader reader(in);
        PgnGame game;
        while (reader.next(game, false)) {
            BatchPosition g;
            g.number = g.game = game.number;
            g.white = game.tag("White");
            g.black = game.tag("Black");
            g.round = game.tag("Round");
            g.date = game.tag("Date");
            games.push_back(std::move(g));
        }
        if (!in.problem().empty()) return cannot_read(in);
    }
    std::vector<std::string> refused;
    const std::vector<std::string> names = plan_names(settings, games, refused);
    bool failed = false;
    if (!prepare_folders(settings, names, false, claims, failed)) return false;

    const BuiltDiagram look_of = build_diagram(settings.diagram, [](Diagram&) {});
    GameLook look;
    look.flipped = look_of.diagram.flipped;
    look.theme_index = look_of.diagram.theme_index;
    look.show_coordinates = look_of.show_coordinates;
    look.side = settings.diagram.side;

    TextInput in(settings.input);
    if (!in.is_open()) return cannot_read(in);
    PgnReader reader(in);
    PgnGame game;
    for (std::size_t i = 0; i < games.size() && !interrupted && reader.next(game); ++i) {
        const std::string where = "game " + std::to_string(games[i].game);
        if (!refused[i].empty()) {
            std::fprintf(stderr, "%s: %s: %s: %s\n", PROGRAM, settings.input.c_str(), where.c_str(),
                         refused[i].c_str());
            failed = true;
            continue;
        }
        const std::string path = names[i] + "." + GAME_GIF_EXTENSION;
        if (settings.keep && access(path.c_str(), F_OK) == 0) {
            ++tally.kept;
            continue;
        }
        const std::string bytes =
            game_gif_of(game, 0, -1, look, settings.gif_names, settings.gif_settings);
        int error = 0;
        if (bytes.empty() || !write_file_whole(path, bytes, &error)) {
            std::fprintf(stderr, "%s: %s: %s: %s%s%s\n", PROGRAM, settings.input.c_str(),
                         where.c_str(), couldnt_write(path).c_str(), error ? ": " : "",
                         error ? std::strerror(error) : "");
            failed = true;
            continue;
        }
        ++tally.written;
    }
    if (!in.problem().empty()) return cannot_read(in);
    return !failed;
}

// "4 positions: 3 rendered, 1 failed; 3 files written, 0 kept; in 0.02 s (150 positions/s)".
void report_summary(const Tally& tally, std::size_t positions,
                    std::chrono::steady_clock::time_point start) {
    const double seconds = seconds_since(start);
    auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    char timing[80];
    std::snprintf(timing, sizeof timing, "in %.2f s (%.0f positions/s)", seconds,
                  seconds > 0 ? static_cast<double>(tally.rendered) / seconds : 0.0);
    const std::string line = std::string(interrupted ? "interrupted: " : "") +
                             count(positions, "position", "positions") + ": " +
                             std::to_string(tally.rendered) + " rendered, " +
                             std::to_string(tally.bad) + " failed; " +
                             count(tally.written, "file", "files") + " written, " +
                             std::to_string(tally.kept) + " kept; " + timing;
    std::fprintf(stderr, "%s: %s\n", PROGRAM, line.c_str());
}

} // namespace

int run_batch(const BatchSettings& settings) {
    const auto start = std::chrono::steady_clock::now();
    BatchInput input;
    if (!read_input(settings, input)) return EXIT_FAILED;
    if (settings.game_gifs && !input.is_pgn) {
        std::fprintf(stderr,
                     "%s: --formats gif animates the games of a PGN file; %s is a list of "
                     "positions\n",
                     PROGRAM, settings.input.c_str());
        return EXIT_USAGE;
    }
    bool failed = !input.errors.empty() || !input.problem.empty();

    std::vector<std::string> refused;
    const std::vector<std::string> names = plan_names(settings, input.positions, refused);
    FolderClaims claims;
    bool needs_images = false;
    for (const OutputFormat* f : settings.formats) needs_images |= f->needs_image_set;
    if (!prepare_folders(settings, names, needs_images, claims, failed)) return EXIT_FAILED;

    const std::size_t total = input.positions.size();
    int jobs = worker_count(settings);
    if (static_cast<std::size_t>(jobs) > total) jobs = total ? static_cast<int>(total) : 1;
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction old_int, old_term;
    sigaction(SIGINT, &action, &old_int);
    sigaction(SIGTERM, &action, &old_term);
    Progress progress(total, isatty(STDERR_FILENO) != 0);
    Collected collected;
    const bool ran =
        run_workers(Job{settings, input.positions, names, refused}, jobs, progress, collected);
    progress.clear();
    if (!ran) {
        sigaction(SIGINT, &old_int, nullptr);
        sigaction(SIGTERM, &old_term, nullptr);
        return EXIT_FAILED;
    }

    Tally tally = report_failures(settings, input, collected);
    failed = failed || tally.bad > 0 || !collected.trouble.empty();
    if (!settings.sheet.empty() && !interrupted) {
        if (write_sheet(settings, input.positions))
            ++tally.written;
        else
            failed = true;
    }
    if (settings.game_gifs && !interrupted && !write_game_gifs(settings, claims, tally))
        failed = true;
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    report_summary(tally, total + input.errors.size(), start);
    if (interrupted) return EXIT_INTERRUPTED;
    return failed ? EXIT_FAILED : 0;
}

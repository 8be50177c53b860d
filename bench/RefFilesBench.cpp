// Times loading every reference and saving each kind, on the bundled samples
// and on sets 10 and 100 times larger made from them, beside a bare decode
// walk over the same bytes as the floor. Loading must stay within a small
// factor of the walk and grow no faster than the data.
#include "SampleSets.h"

#include "encoding/RefStream.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "platform/SystemInfo.h"
#include "reffiles/RefFiles.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefSave.h"
#include "shell/Globals.h"
#include "types/PropTypeSupport.h"
#include "types/TypesFile.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// ---- the floor: every field decoded and every check value verified, nothing kept ----

class TWalk {
public:
    explicit TWalk(const std::string& bytes) : s_(THTMLRefStream::CreateReader(bytes)) {}

    // Each string read overwrites the one before in text_, so the walk pays for decoding a string
    // but holds no more than one at a time.
    void Text() { s_.ReadShortString(text_); }
    void Byte() { s_.ReadByte(); }
    void Word() { s_.ReadWord(); }
    void Int() { s_.ReadInt(); }
    void Check() { s_.ReadChecksum(); }
    // Reads the count in front of a table, then starts the check value afresh, so the first
    // record's check does not take in the file code or the count.
    std::uint32_t Header() {
        std::uint32_t n = s_.ReadRawU32();
        s_.ResetChecksum();
        return n;
    }
    std::uint32_t Raw() { return s_.ReadRawU32(); }
    // Counts come in three forms: raw 32-bit ones through Header and Raw, ones read as an ordinary
    // int here, and 16-bit ones through Short. Swapping one for another would put the reads that
    // follow out of step with the bytes.
    std::uint32_t Count() { return static_cast<std::uint32_t>(s_.ReadInt()); }
    std::uint32_t Short() { return s_.ReadWord(); }
    bool AtEnd() const { return s_.AtEnd(); }

    void Pairs(std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            Text();
            Text();
        }
    }
    void Texts(std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i)
            Text();
    }
    // A record is three strings, a 16-bit count and that many inner entries of five strings and
    // one byte, closed by a single check value. With a count of 2 that makes 3 + 2 * 5 = 13
    // strings and 2 bytes before the check.
    void Operators(std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) {
            Texts(3);
            for (std::uint32_t o = 0, k = Short(); o < k; ++o) {
                Texts(2);
                Byte();
                Texts(3);
            }
            Check();
        }
    }
    // The kind comes first, then two strings and a byte common to all kinds, then fields that
    // depend on the kind. Records carry no length to skip by, so a field missed here would shift
    // everything read after it.
    void TypeRecord() {
        int kind = s_.ReadInt();
        Texts(2);
        Byte();
        switch (kind) {
        case 0:
            Word();
            Word();
            Byte();
            Byte();
            Byte();
            Text();
            break;
        case 2:
        case 3:
        case 15:
            Pairs(Count());
            Byte();
            Byte();
            Text();
            break;
        case 4:
            Text();
            Byte();
            Pairs(Count());
            break;
        case 5: {
            Byte();
            // Kept in a variable because two more bytes stand between this one and the list whose
            // presence it decides.
            std::uint8_t system = s_.ReadByte();
            Byte();
            Byte();
            // The counted list follows only when the byte is 0; for other values not even a count
            // is read.
            if (system == 0)
                Texts(Count());
            break;
        }
        case 6:
            Int();
            Int();
            Byte();
            Texts(Count());
            break;
        case 7:
            Texts(2);
            Byte();
            break;
        case 8:
            Text();
            break;
        case 9:
            Int();
            Int();
            break;
        case 11: {
            Int();
            Int();
            std::uint8_t preset = s_.ReadByte();
            // A nonzero preset ends the fields here; zero is followed by a string, an int and
            // another string.
            if (preset == 0) {
                Text();
                Int();
                Text();
            }
            break;
        }
        case 16:
            Texts(3);
            break;
        // Other kinds have nothing beyond the common fields, so the check value comes next.
        default:
            break;
        }
        Check();
    }

private:
    THTMLRefStream s_;
    std::string text_;
};

// Decodes one file by the layout of its kind. The counts sit in the loop initialisers, so each is
// read once, just before the items it counts.
void Walk(TFile file, const std::string& bytes) {
    TWalk w(bytes);
    w.Raw();  // the file code
    switch (file) {
    // The end is tested after a record, so at least one is expected.
    case Types:
        // No count: records up to the end, the check value running from the code on.
        do
            w.TypeRecord();
        while (!w.AtEnd());
        break;
    case HTML:
    case XML:
    case WML:
        // One tag: a string, three bytes, a counted list of string pairs, a counted list of byte
        // and string items, and one check value over the lot.
        for (std::uint32_t i = 0, n = w.Header(); i < n; ++i) {
            w.Text();
            w.Byte();
            w.Byte();
            w.Byte();
            w.Pairs(w.Count());
            for (std::uint32_t r = 0, k = w.Count(); r < k; ++r) {
                w.Byte();
                w.Text();
            }
            w.Check();
        }
        break;
    // Two tables in a row: the first is read here, and the second has the same record layout as
    // SSI, so control falls through to that loop.
    case CSS:
        for (std::uint32_t i = 0, n = w.Header(); i < n; ++i) {
            w.Texts(2);
            w.Texts(w.Count());
            w.Texts(w.Count());
            w.Check();
        }
        [[fallthrough]];
    case SSI:
        // For CSS this is the second count in the file, read raw without restarting the check
        // value; for SSI it is the first, so it goes through Header.
        for (std::uint32_t i = 0, n = file == CSS ? w.Raw() : w.Header(); i < n; ++i) {
            w.Text();
            w.Pairs(w.Count());
            w.Check();
        }
        break;
    case ASP:
        for (std::uint32_t i = 0, n = w.Header(); i < n; ++i) {
            w.Pairs(1);
            w.Check();
        }
        // The operators table is optional: a file may end right after the first table.
        if (!w.AtEnd())
            w.Operators(w.Raw());
        break;
    case PHP:
    case JavaScript:
        w.Operators(w.Header());
        break;
    case Compat:
        for (std::uint32_t i = 0, n = w.Header(); i < n; ++i) {
            w.Text();
            w.Byte();
            w.Check();
        }
        break;
    // Not a file kind but the bound of the loop in BM_BareWalk, so Walk is not called with it.
    case FileCount:
        break;
    }
    // Bytes left over mean the walk skipped fields, which would make the floor look cheaper than
    // it is.
    if (!w.AtEnd())
        throw std::runtime_error("the walk did not reach the end");
}

// One iteration walks the files of all kinds, and the byte rate is based on the same total as in
// BM_LoadAll, so the two rates can be compared directly.
void BM_BareWalk(benchmark::State& state) {
    const TFileSet& files = Files(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int f = 0; f < FileCount; ++f)
            Walk(static_cast<TFile>(f), files[f]);
    state.SetBytesProcessed(state.iterations() * TotalBytes(files));
}

// Bytes the heap has handed out and not yet taken back.
double HeapInUse() {
    // A glibc call; uordblks covers blocks in use in the malloc arenas, while blocks mapped on
    // their own are reported in hblkhd.
    return static_cast<double>(mallinfo2().uordblks);
}

void BM_LoadAll(benchmark::State& state) {
    const TFileSet& files = Files(static_cast<int>(state.range(0)));
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Taken anew in each iteration with the clock stopped, so the file bytes and whatever else
        // is already allocated drop out of the difference.
        const double before = HeapInUse();
        state.ResumeTiming();
        auto loaded = std::make_unique<TLoaded>(files);
        benchmark::DoNotOptimize(loaded.get());
        // Freeing is timed apart: it is the exit's cost, not the start-up's.
        state.PauseTiming();
        // Must come before the reset, while the model is still alive. The value of the last
        // iteration is the one reported: 6 MB held for 2 MB of files gives 3.
        heap = HeapInUse() - before;
        loaded.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(files));
    // What the loaded model holds, against the bytes of its files.
    state.counters["heap_per_file_byte"] = heap / static_cast<double>(TotalBytes(files));
}

// The mirror image of BM_LoadAll: loading happens with the clock stopped and only the release is
// timed.
void BM_FreeAll(benchmark::State& state) {
    const TFileSet& files = Files(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto loaded = std::make_unique<TLoaded>(files);
        state.ResumeTiming();
        loaded.reset();
    }
}

// Loading one kind again into globals that hold everything already (the
// types into a collection of their own), to see which reader grows how.
template <TFile File> void BM_Load(benchmark::State& state) {
    const TFileSet& files = Files(static_cast<int>(state.range(0)));
    // Loaded once, outside the timing, and kept alive to the end because the target made from it
    // is used in every iteration.
    TLoaded loaded(files);
    TRefTarget t = loaded.Target();
    for (auto _ : state) {
        switch (File) {
        // A new collection per iteration, so the reader always starts from an empty one; creating
        // and freeing it are left out of the time.
        case Types: {
            state.PauseTiming();
            auto types = std::make_unique<TTypes>(loaded.globals.HTMLTypes->Env);
            state.ResumeTiming();
            TMemoryStream bytes(files[Types]);
            LoadTypes(*types, bytes);
            state.PauseTiming();
            types.reset();
            state.ResumeTiming();
            break;
        }
        case HTML:
            LoadHTML(t, files[HTML]);
            break;
        case CSS:
            LoadCSS(t, files[CSS]);
            break;
        case ASP:
            LoadASP(t, files[ASP]);
            break;
        case SSI:
            LoadSSI(t, files[SSI]);
            break;
        case XML:
            LoadXML(t, files[XML]);
            break;
        case WML:
            LoadWML(t, files[WML]);
            break;
        case PHP:
            LoadPHP(t, files[PHP]);
            break;
        case JavaScript:
            LoadJavaScript(t, files[JavaScript]);
            break;
        case Compat: {
            TMemoryStream bytes(files[Compat]);
            t.Ref.LoadCompatibility(bytes);
            break;
        }
        case FileCount:
            break;
        }
    }
    // Counts the bytes of this one kind, not the whole set, so the rates of the readers can be set
    // side by side.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files[File].size()));
}

// Saving one kind to memory as SaveReference writes it: the reference file,
// with the name and object indexes for the tag kinds.
template <TFile File> void BM_Save(benchmark::State& state) {
    const TFileSet& files = Files(static_cast<int>(state.range(0)));
    TLoaded loaded(files);
    TRefTarget t = loaded.Target();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Fresh streams each time, so growing them from empty is part of the measured cost. The
        // two index streams stay empty for kinds without indexes and add 0 to the size below.
        TMemoryStream out, index, objects;
        switch (File) {
        case Types:
            SaveTypes(t.Types, out);
            break;
        case HTML:
        case XML:
        case WML: {
            // The case labels admit three kinds, so whatever is neither HTML nor XML is WML.
            TTagType kind = File == HTML ? ttHTML : File == XML ? ttXML : ttWML;
            SaveMarkup(t, out, kind, &index);
            WriteObjectIndex(t, kind, objects);
            break;
        }
        case CSS:
            SaveCSS(t, out);
            break;
        case SSI:
            SaveSSI(t, out);
            break;
        case ASP:
            SaveASP(t, out);
            break;
        case PHP:
            SavePHP(t, out);
            break;
        case JavaScript:
            SaveJavaScript(t, out);
            break;
        case Compat:
            t.Ref.SaveCompatibility(out);
            break;
        case FileCount:
            break;
        }
        bytes = static_cast<std::int64_t>(out.Size() + index.Size() + objects.Size());
        benchmark::DoNotOptimize(out.Bytes().data());
    }
    // Uses the output size of the last iteration for all of them, which holds because the model is
    // not changed between saves.
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The argument is the factor handed to Files, so a cost that grows in step with the data rises
// about tenfold from one row to the next.
void Scales(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_BareWalk)->Apply(Scales);
BENCHMARK(BM_LoadAll)->Apply(Scales);
BENCHMARK(BM_FreeAll)->Apply(Scales);
// Template runs are named after their argument, as in BM_Load<HTML>/10. A filter is a regular
// expression, so that text also picks /100 unless it ends in $.
BENCHMARK_TEMPLATE(BM_Load, Types)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Load, HTML)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Load, CSS)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Load, ASP)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Load, SSI)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Load, XML)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Load, WML)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Load, PHP)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Load, JavaScript)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Load, Compat)->Apply(Scales);
// A new file kind needs a line in this list and the one above, and a case in Walk, BM_Load and
// BM_Save.
BENCHMARK_TEMPLATE(BM_Save, Types)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Save, HTML)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Save, CSS)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Save, ASP)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Save, SSI)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Save, XML)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Save, WML)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Save, PHP)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Save, JavaScript)->Apply(Scales);
BENCHMARK_TEMPLATE(BM_Save, Compat)->Apply(Scales);

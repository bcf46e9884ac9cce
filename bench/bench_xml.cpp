// libs: cz_storage
// Reads, writes and releases a generated 10 MB document with the program's own
// reader and writer and with TinyXML, on the same file in the same run; prints
// MB/s, our speed as a share of TinyXML's, and the memory each model takes.
// Each is timed warm (in a process that has read, written and released the
// document before) and fresh (in a process that does it for the first time,
// as the program reads each of its files once).
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/document/XmlOutText.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string GenerateDocument(std::size_t targetBytes)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<!-- generated -->\r\n<Resources>\r\n";
    for (int group = 0; text.size() < targetBytes; ++group) {
        text += "\t<Group name=\"group" + std::to_string(group) + "\" x=\"" + std::to_string(group % 800) + "\" y=\"-" +
                std::to_string(group % 600) + "\" visible=\"true\">\r\n";
        for (int item = 0; item < 8; ++item) {
            text += "\t\t<Item id=\"item_" + std::to_string(group) + "_" + std::to_string(item) +
                    "\" value=\"1.000000e+004/0x461C4000\" caption=\"Fish &amp; chips &lt;" + std::to_string(item) +
                    "&gt;\" color=\"#FF8000\"/>\r\n";
        }
        text +=
            "\t\t<Text>Some words of text with a reference &amp; a few more words \xCC\xF3\xE7\xFB\xEA\xE0</Text>\r\n";
        text += "\t\t<!-- a comment about group " + std::to_string(group) + " -->\r\n";
        text += "\t</Group>\r\n";
    }
    text += "</Resources>";
    return text;
}

// The processor time of this thread, which other work on the machine disturbs less than the wall clock.
double Now()
{
    timespec now;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times of one run, or the best of several, in seconds.
struct Timings {
    double read = 1e30;
    double write = 1e30;
    double release = 1e30;

    void KeepBest(const Timings& run)
    {
        read = std::min(read, run.read);
        write = std::min(write, run.write);
        release = std::min(release, run.release);
    }
};

// One model's reader, writer and release, behind one interface.
struct Model {
    std::function<void()> read;
    std::function<void()> write;
    std::function<void()> release;
};

Timings RunOnce(const Model& model)
{
    Timings t;
    double start = Now();
    model.read();
    t.read = Now() - start;
    start = Now();
    model.write();
    t.write = Now() - start;
    start = Now();
    model.release();
    t.release = Now() - start;
    return t;
}

// A child process that times one run of its model whenever it is asked to, so
// that the two models can take turns: a change in the machine's load then
// falls on both alike. Each works in a process of its own, so that neither
// works in a heap that the other has left behind.
class Runner {
public:
    explicit Runner(const Model& model)
    {
        int request[2];
        int reply[2];
        if (::pipe(request) != 0 || ::pipe(reply) != 0)
            return;
        _child = ::fork();
        if (_child == 0) {
            ::close(request[1]);
            ::close(reply[0]);
            char go;
            while (::read(request[0], &go, 1) == 1) {
                Timings t = RunOnce(model);
                if (::write(reply[1], &t, sizeof t) != static_cast<ssize_t>(sizeof t))
                    break;
            }
            ::_exit(0);
        }
        ::close(request[0]);
        ::close(reply[1]);
        _request = request[1];
        _reply = reply[0];
    }
    ~Runner()
    {
        ::close(_request);
        ::close(_reply);
        if (_child > 0)
            ::waitpid(_child, nullptr, 0);
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    void RunAndKeepBest()
    {
        char go = 1;
        Timings t;
        if (::write(_request, &go, 1) != 1 || ::read(_reply, &t, sizeof t) != static_cast<ssize_t>(sizeof t)) {
            std::printf("a measurement failed\n");
            return;
        }
        best.KeepBest(t);
    }

    Timings best;

private:
    pid_t _child = -1;
    int _request = -1;
    int _reply = -1;
};

// Times one run of the model in a process made for it alone: its heap and
// pages are new, as for the program's one read of each file.
Timings RunFresh(const Model& model)
{
    Timings t;
    int channel[2];
    if (::pipe(channel) != 0)
        return t;
    std::fflush(stdout);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        Timings run = RunOnce(model);
        ssize_t written = ::write(channel[1], &run, sizeof run);
        ::_exit(written == sizeof run ? 0 : 1);
    }
    ::close(channel[1]);
    if (::read(channel[0], &t, sizeof t) != static_cast<ssize_t>(sizeof t))
        std::printf("a fresh measurement failed\n");
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return t;
}

// Memory a model takes for the document, measured in a fresh process of its own:
// the peak is the growth of the resident set's high-water mark while reading
// (the input's own buffer included, for both models alike); what is held is the
// growth of the resident set once the document is read. The allocator's own
// count (mallinfo) would miss our arena, whose slabs are mapped directly.
struct Memory {
    double peakMegabytes = 0;
    double heldMegabytes = 0;
};

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::stol(line.substr(length));
    }
    return 0;
}

long HighWaterKilobytes() { return StatusKilobytes("VmHWM:"); }
long ResidentKilobytes() { return StatusKilobytes("VmRSS:"); }

Memory MeasureMemory(const Model& model)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return Memory();
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Starts the high-water mark afresh at what the process holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        long hwmBefore = HighWaterKilobytes();
        long residentBefore = ResidentKilobytes();
        model.read();
        Memory m;
        m.peakMegabytes = static_cast<double>(HighWaterKilobytes() - hwmBefore) / 1024.0;
        m.heldMegabytes = static_cast<double>(ResidentKilobytes() - residentBefore) / 1024.0;
        model.release();
        ssize_t written = ::write(channel[1], &m, sizeof m);
        ::_exit(written == sizeof m ? 0 : 1);
    }
    ::close(channel[1]);
    Memory m;
    if (::read(channel[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m))
        std::printf("a memory measurement failed\n");
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return m;
}

std::string ReadWhole(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main()
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cz-bench-xml-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string input = (dir / "input.xml").string();
    std::string ourOutput = (dir / "ours.xml").string();
    std::string tinyOutput = (dir / "tiny.xml").string();

    std::string text = GenerateDocument(10 * 1024 * 1024);
    std::ofstream(input, std::ios::binary) << text;
    double megabytes = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    const int RUNS = 9;

    // Reading is the making of the document from the file; the writing of the
    // read document and its release are timed apart.
    ObjectSmartPointer<XmlDocumentRead> ourDocument;
    Model ours{[&] { ourDocument = ObjectSmartPointer<XmlDocumentRead>(new XmlDocumentRead(input)); },
               [&] {
                   ObjectSmartPointer<XmlOutText> out(new XmlOutText(ourOutput));
                   ourDocument->Write(ObjectWeakPointer<XmlOutText>(out));
                   out->Close();
               },
               [&] { ourDocument = ObjectSmartPointer<XmlDocumentRead>(); }};
    TiXmlDocument* tinyDocument = nullptr;
    Model tiny{[&] {
                   tinyDocument = new TiXmlDocument;
                   if (!tinyDocument->LoadFile(input.c_str()))
                       std::printf("TinyXML could not read the document: %s\n", tinyDocument->ErrorDesc());
               },
               [&] { tinyDocument->SaveFile(tinyOutput.c_str()); },
               [&] {
                   delete tinyDocument;
                   tinyDocument = nullptr;
               }};

    Memory ourMemory = MeasureMemory(ours);
    Memory tinyMemory = MeasureMemory(tiny);
    Timings ourBest;
    Timings tinyBest;
    {
        Runner ourRunner(ours);
        Runner tinyRunner(tiny);
        for (int run = 0; run < RUNS; ++run) {
            ourRunner.RunAndKeepBest();
            tinyRunner.RunAndKeepBest();
        }
        ourBest = ourRunner.best;
        tinyBest = tinyRunner.best;
    }

    // Fresh processes, taking turns as the warm runs do.
    Timings ourFresh;
    Timings tinyFresh;
    for (int run = 0; run < RUNS; ++run) {
        ourFresh.KeepBest(RunFresh(ours));
        tinyFresh.KeepBest(RunFresh(tiny));
    }

    bool same = ReadWhole(ourOutput) == text;
    std::printf("document: %.1f MB, written back byte for byte: %s\n", megabytes, same ? "yes" : "no");
    std::printf(
        "ours    read %7.1f MB/s   write %7.1f MB/s   release %7.1f MB/s   memory peak %6.1f MB, held %6.1f MB\n",
        megabytes / ourBest.read, megabytes / ourBest.write, megabytes / ourBest.release, ourMemory.peakMegabytes,
        ourMemory.heldMegabytes);
    std::printf(
        "TinyXML read %7.1f MB/s   write %7.1f MB/s   release %7.1f MB/s   memory peak %6.1f MB, held %6.1f MB\n",
        megabytes / tinyBest.read, megabytes / tinyBest.write, megabytes / tinyBest.release, tinyMemory.peakMegabytes,
        tinyMemory.heldMegabytes);
    std::printf("fresh process: ours read %7.1f MB/s   write %7.1f MB/s   release %7.1f MB/s\n",
                megabytes / ourFresh.read, megabytes / ourFresh.write, megabytes / ourFresh.release);
    std::printf("fresh process: TinyXML read %7.1f MB/s   write %7.1f MB/s   release %7.1f MB/s\n",
                megabytes / tinyFresh.read, megabytes / tinyFresh.write, megabytes / tinyFresh.release);
    std::printf("speed ours/TinyXML, warm: read %.2f, write %.2f, release %.2f; fresh process: read %.2f, write %.2f, "
                "release %.2f (best of %d alternating runs each)\n",
                tinyBest.read / ourBest.read, tinyBest.write / ourBest.write, tinyBest.release / ourBest.release,
                tinyFresh.read / ourFresh.read, tinyFresh.write / ourFresh.write, tinyFresh.release / ourFresh.release,
                RUNS);
    std::printf("memory ours/TinyXML: peak %.2f, held %.2f\n", ourMemory.peakMegabytes / tinyMemory.peakMegabytes,
                ourMemory.heldMegabytes / tinyMemory.heldMegabytes);

    std::filesystem::remove_all(dir);
    return 0;
}

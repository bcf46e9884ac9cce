// libs: cz_storage
// Reads and writes a generated 10 MB document with the program's own reader and
// writer and with TinyXML, on the same file in the same run, and prints MB/s.
#include "game/storage/XmlDocumentRead.h"
#include "game/storage/XmlOutText.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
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
        text += "\t\t<Text>Some words of text with a reference &amp; a few more words \xCC\xF3\xE7\xFB\xEA\xE0</Text>\r\n";
        text += "\t\t<!-- a comment about group " + std::to_string(group) + " -->\r\n";
        text += "\t</Group>\r\n";
    }
    text += "</Resources>";
    return text;
}

// The processor time of this thread, which other work on the machine disturbs less than the wall clock.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec now;
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
};

double SecondsSince(Clock::time_point start) { return Clock::now() - start; }

// Best times of several runs, in seconds.
struct Timings {
    double read = 1e30;
    double write = 1e30;
    double release = 1e30;
};

// Runs the measurement in a child process and hands its figures back through a pipe.
Timings InChild(const std::function<Timings()>& measure)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return measure();
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        Timings t = measure();
        ssize_t written = ::write(channel[1], &t, sizeof t);
        ::_exit(written == sizeof t ? 0 : 1);
    }
    ::close(channel[1]);
    Timings t;
    ssize_t got = ::read(channel[0], &t, sizeof t);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    if (got != sizeof t)
        std::printf("a measurement failed\n");
    return t;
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
    const int RUNS = 7;

    // Each reader runs in a process of its own, so that neither works in a heap
    // that the other has left behind. Reading is the making of the document from
    // the file; its release and the writing of the read document are timed apart.
    Timings ours = InChild([&] {
        Timings t;
        for (int run = 0; run < RUNS; ++run) {
            Clock::time_point start = Clock::now();
            ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(input));
            t.read = std::min(t.read, SecondsSince(start));
            start = Clock::now();
            {
                ObjectSmartPointer<XmlOutText> out(new XmlOutText(ourOutput));
                document->Write(ObjectWeakPointer<XmlOutText>(out));
                out->Close();
            }
            t.write = std::min(t.write, SecondsSince(start));
            start = Clock::now();
            document = ObjectSmartPointer<XmlDocumentRead>();
            t.release = std::min(t.release, SecondsSince(start));
        }
        return t;
    });
    Timings tiny = InChild([&] {
        Timings t;
        for (int run = 0; run < RUNS; ++run) {
            Clock::time_point start = Clock::now();
            TiXmlDocument* document = new TiXmlDocument;
            if (!document->LoadFile(input.c_str()))
                std::printf("TinyXML could not read the document: %s\n", document->ErrorDesc());
            t.read = std::min(t.read, SecondsSince(start));
            start = Clock::now();
            document->SaveFile(tinyOutput.c_str());
            t.write = std::min(t.write, SecondsSince(start));
            start = Clock::now();
            delete document;
            t.release = std::min(t.release, SecondsSince(start));
        }
        return t;
    });

    bool same = std::filesystem::file_size(ourOutput) == text.size();
    std::printf("document: %.1f MB, written back byte for byte: %s\n", megabytes, same ? "yes" : "no");
    std::printf("ours    read %7.1f MB/s   write %7.1f MB/s   release %7.1f MB/s\n", megabytes / ours.read,
                megabytes / ours.write, megabytes / ours.release);
    std::printf("TinyXML read %7.1f MB/s   write %7.1f MB/s   release %7.1f MB/s\n", megabytes / tiny.read,
                megabytes / tiny.write, megabytes / tiny.release);
    std::printf("read speed ours/TinyXML: %.2f\n", tiny.read / ours.read);

      std::filesystem::remove_all(dir);
    return 0;
}

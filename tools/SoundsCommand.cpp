// "sounds": writes every synthesised game sound as a WAV file named after its table field, so
// anyone can audition them in a normal player.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/sounds/SoundLibrary.h"
#include "engine/audio/WavFile.h"
#include "tools/ToolRegistry.h"

namespace {

int Run(const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        // An --out with no folder after it lands in the else branch and is reported as an unknown
        // argument. If it is given twice, the last folder counts.
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            std::fprintf(stderr, "sounds: unknown argument \"%s\"; usage: sounds --out DIR\n",
                         args[i].c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "sounds: usage: sounds --out DIR\n");
        return 2;
    }
    std::error_code ec;
    // Makes missing parent folders too. A folder that already exists is no error, so the command
    // can be repeated on the same DIR.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "sounds: cannot create \"%s\": %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    int failed = 0;
    for (const content::sounds::NamedClip& c : content::sounds::GameClips()) {
        const std::string path = (std::filesystem::path(out) / (c.name + ".wav")).string();
        // The null test comes first because the clip is dereferenced for writing. A failure is
        // counted and the loop goes on, so one bad clip does not cost the others.
        if (!c.clip || !engine::WavFile::Write(*c.clip, path)) {
            ++failed;
            continue;
        }
        // Reached only after a successful write, so stdout lists just the files that were written.
        std::printf("%-28s %6.3f s%s\n", (c.name + ".wav").c_str(), c.clip->length(),
                    c.loops ? "  loop" : "");
    }
    if (failed) std::fprintf(stderr, "sounds: %d file(s) could not be written\n", failed);
    return failed ? 1 : 0;
}

tools::ToolRegistrar reg{{"sounds", "--out DIR", "writes every game sound as DIR/<field>.wav", &Run}};

}  // namespace

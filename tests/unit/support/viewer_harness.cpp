#include "viewer_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "console/scripted_driver.h"
#include "formats/hobeta.h"
#include "app/startup.h"

namespace harness {

namespace {

// A scripted driver that keeps every frame it is shown.
class RecordingDriver : public conio::ScriptedDriver {
public:
    RecordingDriver(int w, int h, std::vector<int> keys, std::vector<Frame>& frames)
        : ScriptedDriver(w, h, std::move(keys)), frames_(frames) {}

    void present(const std::vector<conio::Cell>& cells, int cx, int cy, bool visible) override {
        ScriptedDriver::present(cells, cx, cy, visible);
        frames_.push_back(Frame{width(), height(), cells, cx, cy, visible});
    }

private:
    std::vector<Frame>& frames_;
};

}  // namespace

std::string Frame::row(int y) const {
    std::string s;
    for (int x = 1; x <= width; ++x) s += static_cast<char>(at(x, y).ch);
    return s;
}

bool Frame::shows(const std::string& text) const {
    for (int y = 1; y <= height; ++y)
        if (row(y).find(text) != std::string::npos) return true;
    return false;
}

std::vector<u8> basicLine(unsigned number, const std::vector<u8>& body) {
    std::vector<u8> line = {static_cast<u8>(number >> 8), static_cast<u8>(number & 0xFF),
                            static_cast<u8>(body.size() & 0xFF), static_cast<u8>(body.size() >> 8)};
    line.insert(line.end(), body.begin(), body.end());
    return line;
}

std::vector<u8> printLine(unsigned number, const std::string& text) {
    std::vector<u8> body = {0xF5};  // PRINT
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0x0D);
    return basicLine(number, body);
}

std::vector<u8> numberedProgram(int count) {
    std::vector<u8> program;
    for (int i = 0; i < count; ++i) {
        std::vector<u8> line = printLine(static_cast<unsigned>((i + 1) * 10), "\"line " + std::to_string(i) + "\"");
        program.insert(program.end(), line.begin(), line.end());
    }
    return program;
}

std::vector<u8> hobetaFile(const std::vector<u8>& program, const char* name, int autostart) {
    HoHdr h{};
    std::memset(h.file.name, ' ', 8);
    std::memcpy(h.file.name, name, std::min<std::size_t>(std::strlen(name), 8));
    h.file.type = 'B';
    h.file.start = static_cast<u16>(program.size());
    h.file.length = static_cast<u16>(program.size());
    h.noSex = static_cast<u8>((program.size() + 4 + 255) / 256);
    h.checkSum = checkSum(h);
    u8 raw[kHoHdrSize];
    encodeHeader(h, raw);
    std::vector<u8> file(raw, raw + kHoHdrSize);
    file.insert(file.end(), program.begin(), program.end());
    if (autostart >= 0) {
        const u8 tail[] = {0x80, 0xAA, static_cast<u8>(autostart & 0xFF), static_cast<u8>(autostart >> 8)};
        file.insert(file.end(), tail, tail + 4);
    }
    return file;
}

std::vector<u8> hobetaWithVariables(const std::vector<u8>& program, const std::vector<u8>& vars) {
    std::vector<u8> file = hobetaFile(program);
    u8 raw[kHoHdrSize];
    std::copy(file.begin(), file.begin() + kHoHdrSize, raw);
    HoHdr h = decodeHeader(raw);
    h.file.start = static_cast<u16>(program.size() + vars.size());
    h.checkSum = checkSum(h);
    encodeHeader(h, raw);
    std::copy(raw, raw + kHoHdrSize, file.begin());
    file.insert(file.end(), vars.begin(), vars.end());
    return file;
}

std::string writeTemp(const std::string& name, const std::vector<u8>& bytes) {
    std::filesystem::path p = std::filesystem::path(testing::TempDir()) / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

ViewerRun runWithArgs(std::vector<std::string> args, std::vector<int> keys, int width, int height,
                      const Process& process) {
    ViewerRun run;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    DriverFactory factory = [&](std::string&) -> std::unique_ptr<conio::Driver> {
        auto drv = std::make_unique<RecordingDriver>(width, height, keys, run.frames);
        drv->addEvents(process.events);
        return drv;
    };
    std::string outText, errText;
    TextOut out(outText), err(errText);
    const app::ProcessIo io{.out = out,
                            .err = err,
                            .writeOut = [&](std::string_view bytes) {
                                if (process.writeError != 0) return process.writeError;
                                outText.append(bytes);
                                return 0;
                            },
                            .outIsTerminal = process.outIsTerminal,
                            .noColor = process.noColor};
    run.status = kelmotMain(static_cast<int>(args.size()), argv.data(), factory, io);
    run.out = outText;
    run.err = errText;
    return run;
}

ViewerRun runViewerEvents(const std::vector<u8>& file, const std::vector<conio::Event>& events, int width,
                          int height) {
    std::string path = writeTemp("program.hobeta", file);
    return runWithArgs({testConfigPath(), path}, {}, width, height, Process{.events = events});
}

std::string testConfigPath() {
    return writeTemp("kelmot-cfg", std::vector<u8>(kTestConfig.begin(), kTestConfig.end()));
}

ViewerRun runViewer(const std::vector<u8>& file, std::vector<int> keys, int width, int height,
              const std::array<u8, 15>& config) {
    std::string cfg = writeTemp("kelmot-cfg", std::vector<u8>(config.begin(), config.end()));
    std::string path = writeTemp("program.hobeta", file);
    return runWithArgs({cfg, path}, std::move(keys), width, height);
}

}  // namespace harness

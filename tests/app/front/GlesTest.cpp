// The OpenGL ES 3.0 path draws what desktop GL draws: the same scenes, taken with --screenshot through
// both contexts at the same seed and time, differ by no more than precision noise (PSNR >= 40 dB).
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Picture Load(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Psnr(const Picture& a, const Picture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        double d = static_cast<double>(a.rgb[i]) - b.rgb[i];
        sum += d * d;
    }
    double mse = sum / static_cast<double>(a.rgb.size());
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

// Status of one --screenshot run on a fresh profile of its own.
int Shoot(const fs::path& dir, const std::string& args, const std::string& script, bool gles) {
    fs::path data = dir / (gles ? "gles" : "gl");
    fs::create_directories(data);
    std::string scriptArg;
    if (!script.empty()) {
        std::ofstream(data / "run.script") << script;
        scriptArg = " --script '" + (data / "run.script").string() + "'";
    }
    std::string cmd = "XDG_STATE_HOME='" + data.string() + "' " + MECHSHIFT_EXE +
                      " --seed 7 --size 640x360 --data-dir '" + data.string() + "' --screenshot '" +
                      (data / "shot.png").string() + "' " + args + scriptArg + (gles ? " --gles" : "") +
                      " >'" + (data / "out.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Gles, SameScenesThroughBothContextsMatch) {
    struct Case {
        const char* name;
        const char* args;
        std::string script;
    };
    const std::string consent =
        "at 0 wait ConsentScript.YesClicked 30\nat 0.1 click ConsentScript.YesClicked\n";
    const Case cases[] = {
        {"menu", "--demo --at 3.5", ""},
        {"level 3", "--level 2 --at 5", consent},
        {"battle", "--level 12 --at 8", consent + "at 0.2 wait FireButton 20\nat 0.3 press FireButton\n"},
        {"flying car", "--level 8 --at 16",
         consent + "at 0.2 wait ObjectiveDialogueHandler.OkButtonClicked 20\n"
                   "at 0.3 click ObjectiveDialogueHandler.OkButtonClicked\n"
                   "at 0.4 wait GpUiManager.FlyingCarPressed 20\nat 0.5 click GpUiManager.FlyingCarPressed\n"
                   "at 0.6 wait FlightGun.Fire 20\nat 0.7 press FlightGun.Fire\n"},
    };
    fs::path root = fs::path(::testing::TempDir()) / ("gles-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::vector<std::future<int>> runs;
    for (const Case& c : cases)
        for (bool gles : {false, true})
            runs.push_back(std::async(std::launch::async, Shoot, root / c.name, c.args, c.script, gles));
    std::vector<int> status;
    for (auto& r : runs) status.push_back(r.get());
    if (status[0] == 1) GTEST_SKIP() << "no GL here";

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        fs::path dir = root / cases[i].name;
        ASSERT_EQ(status[2 * i], 0) << "desktop GL run failed";
        ASSERT_EQ(status[2 * i + 1], 0) << "the --gles run failed (" << (dir / "gles" / "out.txt") << ")";
        Picture gl = Load(dir / "gl" / "shot.png"), es = Load(dir / "gles" / "shot.png");
        ASSERT_EQ(gl.width, 640);
        ASSERT_EQ(es.width, gl.width);
        ASSERT_EQ(es.height, gl.height);
        const double psnr = Psnr(gl, es);
        std::printf("%s: %.1f dB\n", cases[i].name, psnr);
        EXPECT_GE(psnr, 40.0);
        // The log's header names the API each ran on.
        EXPECT_NE(Slurp(dir / "gles" / "mechshift" / "mechshift.log").find(", OpenGL ES 3."),
                  std::string::npos);
        const std::string glLog = Slurp(dir / "gl" / "mechshift" / "mechshift.log");
        EXPECT_NE(glLog.find(", OpenGL "), std::string::npos);
        EXPECT_EQ(glLog.find(", OpenGL ES"), std::string::npos);
    }
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace

// Draws the showcase scene headless and writes it as a PNG, to look at the art in use:
//
//     deepdrop_art_preview OUT.png [map] [WIDTHxHEIGHT]

#include <iostream>

#include "engine/camera/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/runtime/Engine.h"
#include "tools/art/Showcase.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: deepdrop_art_preview OUT.png [map] [WIDTHxHEIGHT]\n";
        return 2;
    }
    try {
        art::ShowcaseOptions options;
        if (argc > 2)
            options.map = argv[2];
        int width = 720, height = 1280;
        // Both numbers must parse: "800" alone makes sscanf return 1, which throws and ends in
        // exit code 1, while a call without an output path exits with 2.
        if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2)
            throw std::runtime_error("size must be WIDTHxHEIGHT");
        // The order matters from here: the engine must exist before Build() makes objects, and
        // Screen needs its size by then because the camera and backdrop are fitted to it.
        engine::Engine engine(std::make_unique<engine::ManualClock>());
        engine::Screen::SetSize(width, height);
        auto backend = engine::SdlRenderBackend::CreateSoftware(width, height);
        engine::RenderPipeline pipeline(*backend);
        art::Showcase showcase(options);
        showcase.Build();
        pipeline.SetUiSource([&](engine::UiDrawList& items) { showcase.CollectUi(items); });
        engine.AddPhaseHook(engine::FramePhase::Render, [&] { pipeline.RenderFrame(); });
        // Drawing happens inside these frames, through the Render hook, so the backend already
        // holds a picture when the screenshot reads it.
        engine.RunFrames(3, 1.0 / 60);
        engine::SaveScreenshot(*backend, argv[1]);
        engine.Quit();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "deepdrop_art_preview: " << e.what() << "\n";
        return 1;
    }
}

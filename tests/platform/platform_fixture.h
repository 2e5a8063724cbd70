#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/system/device.h"
#include "engine/system/fake/fake_bitmap_buffers.h"
#include "engine/system/fake/fake_frame_buffer.h"
#include "engine/system/fake/fake_machine.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/fake/fake_window.h"
#include "engine/system/memory_registry.h"
#include "engine/system/service.h"

// Every system service the framework touches, faked, plus the device's rotation put back after
// each test.
class PlatformTest : public ::testing::Test {
protected:
    ~PlatformTest() override { sys::TheDevice().SetRotation(sys::ScreenRotation::Upright); }

    static constexpr const char* kEngineKey = "Software\\KV17\\Tolmar Engine";

    // Creates the engine key (its mere presence is an override) and writes the given DWORDs.
    void WriteEngineKey(std::vector<std::pair<const char*, uint32_t>> values = {}) {
        ASSERT_TRUE(registry.CreateKey(sys::RegistryRoot::LocalMachine, kEngineKey));
        for (const auto& [name, value] : values)
            ASSERT_TRUE(registry.WriteDword(sys::RegistryRoot::LocalMachine, kEngineKey, name, value));
    }

    sys::FakeWindowSystem windows;
    sys::FakeBitmapBuffers bitmaps;
    sys::FakeMessageBoxes boxes;
    sys::FakeMachine machine;
    sys::MemoryRegistry registry;
    sys::FakeFrameBuffer frameBuffer;

private:
    sys::ScopedService<sys::WindowSystem> windowService_{windows};
    sys::ScopedService<sys::BitmapBuffers> bitmapService_{bitmaps};
    sys::ScopedService<sys::MessageBoxes> boxService_{boxes};
    sys::ScopedService<sys::Machine> machineService_{machine};
    sys::ScopedService<sys::Registry> registryService_{registry};
};

// An application that records every virtual operation the framework calls, as "app:Name args",
// into `log` (point it at the fake window system's call list to see both in one order).
class RecordingApp : public Application {
public:
    std::vector<std::string> ownLog;
    std::vector<std::string>* log = &ownLog;
    // Called after each record with its line: a test takes snapshots of other fakes here.
    std::function<void(const std::string&)> onCall;
    std::function<Result()> onInit;
    std::function<Result()> onStart;
    std::function<void()> onExit;
    // RenderFrame fails (which ends the loop) on this call, counted from 1; 0: never.
    int failRenderOnCall = 1;
    int renders = 0;

    // The app's own lines of the log, without the "app:" prefix.
    std::vector<std::string> Calls() const {
        std::vector<std::string> mine;
        for (const std::string& line : *log)
            if (line.rfind("app:", 0) == 0) mine.push_back(line.substr(4));
        return mine;
    }

    Result RequestQuit() override { return Note("RequestQuit"), Application::RequestQuit(); }
    Result RequestSuspend() override { return Note("RequestSuspend"), Application::RequestSuspend(); }
    Result OnActivate() override { return Note("OnActivate"); }
    Result OnDeactivate() override { return Note("OnDeactivate"); }
    Result OnRestored() override { return Note("OnRestored"); }
    Result OnMinimized() override { return Note("OnMinimized"); }
    Result OnMaximized() override { return Note("OnMaximized"); }
    Result Init() override {
        Note("Init");
        return onInit ? onInit() : kOk;
    }
    Result Start() override {
        Note("Start");
        return onStart ? onStart() : kOk;
    }
    Result Exit() override {
        Note("Exit");
        if (onExit) onExit();
        return kOk;
    }
    Result Shutdown() override { return Note("Shutdown"); }
    Result OnDestroy() override { return Note("OnDestroy"); }
    Result RenderFrame() override {
        Note("RenderFrame");
        ++renders;
        return renders == failRenderOnCall ? kFail : kOk;
    }
    Result OnKeyDown(int16_t key) override { return Note("OnKeyDown " + std::to_string(key)); }
    Result OnKeyUp(int16_t key) override { return Note("OnKeyUp " + std::to_string(key)); }
    Result OnMouseMove(int32_t x, int32_t y) override { return Note("OnMouseMove " + Xy(x, y)); }
    Result OnButtonDown(int32_t x, int32_t y, int32_t b) override {
        return Note("OnButtonDown " + Xy(x, y) + " " + std::to_string(b));
    }
    Result OnButtonUp(int32_t x, int32_t y, int32_t b) override {
        return Note("OnButtonUp " + Xy(x, y) + " " + std::to_string(b));
    }
    Result OnDoubleClick(int32_t x, int32_t y, int32_t b) override {
        return Note("OnDoubleClick " + Xy(x, y) + " " + std::to_string(b));
    }

private:
    static std::string Xy(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }
    Result Note(const std::string& what) {
        log->push_back("app:" + what);
        if (onCall) onCall(what);
        return kOk;
    }
};

// A descriptor as a game fills it: GAPI wanted, upright, the device's size.
inline AppDescriptor TestDescriptor() {
    static const int instanceToken = 0;
    AppDescriptor d;
    d.instance = &instanceToken;
    d.title = "Test Game";
    d.flags = AppFlag::UseGapi;
    d.displayMode = DisplayMode::Upright;
    d.screenWidth = 480;
    d.screenHeight = 640;
    d.gdiDepth = 16;
    d.iconId = 101;
    return d;
}

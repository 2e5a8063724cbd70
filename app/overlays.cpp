// Two optional lines over the finished frame (the music caption and the frame-rate figures), and
// the screen cache that lets a present send only the pixels that changed.
#include "app/overlays.h"

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "engine/core/log.h"
#include "engine/files/file_system.h"
#include "engine/resources/image_cache.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/sound_library.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/world/text_names.h"

String MusicCaptionName(const char* file) {
    if (file == nullptr) return String();
    const char* slash = std::strrchr(file, '\\');
    const char* base = slash != nullptr ? slash + 1 : file;
    int length = static_cast<int>(strnlen(base, 60));
    // The extension goes from the last point of what is left.
    for (int i = length - 1; i >= 0; --i) {
        if (base[i] == '.') {
            length = i;
            break;
        }
    }
    String name;
    name.Assign(base, length);
    return name;
}

void FormatMusicCaption(char* out, size_t size, const char* label, int32_t trackIndex, int32_t trackCount,
                        float positionMs, float lengthMs, const char* name) {
    const int32_t p = static_cast<int32_t>(positionMs * 0.001f);
    const int32_t l = static_cast<int32_t>(lengthMs * 0.001f);
    // The label is a language text, but here it is only an argument: the format is the program's.
    std::snprintf(out, size, "%s %d/%d - %d:%02d/%d:%02d - %s", label != nullptr ? label : "", trackIndex + 1,
                  trackCount, p / 60, p % 60, l / 60, l % 60, name != nullptr ? name : "");
}

void App::DrawMusicInfo() {
    if (!(musicInfoTime > 0.0f) && !gameState.showMusicInfo) return;
    if (mode != AppMode::Playing && mode != AppMode::PauseMenu) return;

    int track = 0, count = 0;
    const char* file = nullptr;
    soundManager.GetTrackIndex(&track);
    soundManager.GetTrackName(&file);
    soundManager.GetTrackCount(&count);
    const String name = MusicCaptionName(file);

    char line[512];
    FormatMusicCaption(line, sizeof line, languageTable.GetText(Text::MusicLabel), track, count, soundPositionMs,
                       soundLengthMs, name.c_str());
    fonts[kSmallFont].DrawTextTo(&backBuffer, width / 2, VirtualToScreenY(2), kTextCentre, line);
    musicInfoTime -= frameTime;
}

namespace {

uint32_t PictureBytes(const Image& image) { return static_cast<uint32_t>(image.width) * image.height * 2u; }

}  // namespace

void App::DrawDebugStats() {
    if (!gameState.showFrameRate) return;

    int32_t x = VirtualToScreenX(4);
    int32_t y = VirtualToScreenY(2);
    if (mode == AppMode::Playing) {
        // The play field's top-left corner, clear of the HUD.
        x = VirtualToScreenX(63);
        y = VirtualToScreenY(82);
    }
    const int32_t lineHeight = fonts[kTextFont].GetLineHeight();
    sys::SoundLibrary& library = sys::SoundLib();

    fonts[kTextFont].PrintfTo(&backBuffer, x, y, 0, "%d fps swap %.1f %.2f snd %.0f draw %.1f",
                              static_cast<int32_t>(frameRate), presentSeconds * 1000.0, averagePresentSeconds * 1000.0,
                              static_cast<double>(library.GetCpuUsage()), static_cast<double>(updateSeconds) * 1000.0);

    // Pictures: the cached images, the fonts and the two frames.
    uint32_t pictureBytes = (PictureBytes(screenCache) + PictureBytes(backBuffer));
    for (const BitmapFont& font : fonts) pictureBytes += PictureBytes(font);
    imageCache.ForEach([&pictureBytes](const String&, Image* image) {
        if (image != nullptr) pictureBytes += PictureBytes(*image);
    });
    uint32_t soundBytes = 0, soundPeak = 0;
    if (!library.GetMemoryStats(&soundBytes, &soundPeak)) soundBytes = 0;
    const uint32_t bufferBytes = static_cast<uint32_t>(FileSystem::GetBufferCapacity());
    uint32_t textBytes = 0;
    for (const String& text : languageTable.strings) textBytes += text.Length();

    fonts[kTextFont].PrintfTo(&backBuffer, x, y + lineHeight, 0, "mem bmp %uK snd %uK tmp %uK str %uK",
                              pictureBytes / 1024, soundBytes / 1024, bufferBytes / 1024, textBytes / 1024);
}

void App::UpdateScreenCache() {
    if (!gameState.compareFrames) {
        screenCache.Free();
        return;
    }
    if (screenCache.width == backBuffer.width && screenCache.height == backBuffer.height) return;
    Log("Creating cache %d bytes.\n", backBuffer.width * backBuffer.height * 2);
    screenCache.Create(backBuffer.width, backBuffer.height);
    // The new cache's pixels mean nothing yet: the next present sends the whole frame and fills it.
    fullRedraw = 1;
    refreshScreenCache = 1;
}

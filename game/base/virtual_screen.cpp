/*
 * Converts positions and lengths between the 640 by 480 layout and device pixels, and loads images
 * scaled to match. The conversions and the image fitting read the same four size globals, so those
 * have to be set before images are requested: a cached image keeps the size it was given when it
 * came in. GetImage works out the package path, asks the cache, and sends a fresh load through
 * FitImageToScreen, where GetFitRule chooses the scaling from the file name. The sound functions
 * at the end just pass requests on to the sound manager.
 */
#include "game/base/virtual_screen.h"

#include <cmath>
#include <cstring>

#include "engine/files/file_system.h"
#include "engine/resources/image_cache.h"
#include "engine/sound/sound_manager.h"

// Plain values, constant-initialised: they hold before any constructor runs.
int32_t screenWidth = 0;
int32_t screenHeight = 0;
// With these starting values lengths scale one to one, but positions come out centred on pixel 0
// while the screen size is still 0: virtual x 0 gives -320.
float playAreaWidth = 640.0f;
float playAreaHeight = 480.0f;

// The position becomes a fraction from -0.5 to 0.5 around the layout's centre, so a play area
// wider than the screen overhangs equally on both sides. With a 320 pixel screen and a 400 pixel
// area, virtual 0 gives -40, 320 gives 160 and 640 gives 360.
int32_t VirtualToScreenX(int32_t x) {
    const float offset = static_cast<float>(screenWidth / 2);
    return static_cast<int32_t>((static_cast<float>(x) * kInverseVirtualWidth - 0.5f) * playAreaWidth + offset);
}

int32_t VirtualToScreenY(int32_t y) {
    const float offset = static_cast<float>(screenHeight / 2);
    return static_cast<int32_t>((static_cast<float>(y) * kInverseVirtualHeight - 0.5f) * playAreaHeight + offset);
}

// Truncation makes scaled lengths fall short when added up: with a 320 pixel play area, 3 units
// give 1 pixel, yet 6 units give 3.
int32_t ScaleToScreenX(int32_t length) {
    return static_cast<int32_t>(static_cast<float>(length) * playAreaWidth * kInverseVirtualWidth);
}

int32_t ScaleToScreenY(int32_t length) {
    return static_cast<int32_t>(static_cast<float>(length) * playAreaHeight * kInverseVirtualHeight);
}

namespace {

// x * virtual / screen as a signed integer division. Before the display is set up the screen size
// is 0: the point is then taken as already virtual rather than dividing by zero.
int32_t ScreenToVirtual(int32_t value, int32_t virtualSize, int32_t screenSize) {
    if (screenSize == 0) return value;
    // The product in 64 bits: a wild pointer position must not overflow into nonsense.
    return static_cast<int32_t>(static_cast<int64_t>(value) * virtualSize / screenSize);
}

}  // namespace

// Not the inverse of VirtualToScreenX while the play area is zoomed. On a 320 pixel screen with a
// 400 pixel area, virtual 480 lies at pixel 260, which comes back as 520.
int32_t ScreenToVirtualX(int32_t x) { return ScreenToVirtual(x, 640, screenWidth); }
int32_t ScreenToVirtualY(int32_t y) { return ScreenToVirtual(y, 480, screenHeight); }

// Using the sum of both sides gives the same factor in portrait and landscape: 240 by 320 and 320
// by 240 both halve the value.
float ScaleByScreenSize(float f) { return f * static_cast<float>(screenWidth + screenHeight) * kInverseVirtualSum; }

bool GetZoomedPlayArea(int32_t width, int32_t height, float* outWidth, float* outHeight) {
    struct Zoom {
        int32_t width, height;
        float areaWidth, areaHeight;
    };
    // Both sides must match exactly. Each orientation has its own entry because the areas are not
    // each other's swapped: 320 by 240 gets 400 by 260, but 240 by 320 gets 300 by 320.
    static constexpr Zoom kZooms[] = {
        {320, 240, 400.0f, 260.0f}, {240, 320, 300.0f, 320.0f}, {240, 240, 300.0f, 260.0f},
        {176, 220, 220.0f, 240.0f}, {220, 176, 276.0f, 200.0f},
    };
    for (const Zoom& zoom : kZooms) {
        if (zoom.width != width || zoom.height != height) continue;
        if (outWidth != nullptr) *outWidth = zoom.areaWidth;
        if (outHeight != nullptr) *outHeight = zoom.areaHeight;
        return true;
    }
    return false;
}

void GetDataPackagePath(String* out) {
    static String path;
    if (path.IsEmpty()) {
        // Without the program's folder the name stands alone and is worked out again next time.
        const String folder = GetExeDirectory();
        if (folder.IsEmpty()) {
            if (out != nullptr) *out = "demo.zip";
            return;
        }
        // Nothing is put between the two parts, so the folder has to end with its separator.
        path = folder + String("demo.zip");
    }
    if (out != nullptr) *out = path;
}

bool GetImage(const String& name, Image** out) {
    String packagePath;
    GetDataPackagePath(&packagePath);
    Image* image = nullptr;
    const Result result = imageCache.Get(name, &image, packagePath.c_str());
    if (Failed(result)) return false;
    // Only a fresh load is fitted: a cached image was fitted when it came in.
    if (result == kOk) FitImageToScreen(&image, name.c_str());
    if (out != nullptr) *out = image;
    return true;
}

bool GetImage(const char* name, Image** out) { return GetImage(String(name), out); }

void ReleaseImage(const char* name) { imageCache.Release(String(name), nullptr); }

namespace {

bool Contains(const char* name, const char* part) { return std::strstr(name, part) != nullptr; }

bool ContainsAny(const char* name, const char* const* parts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (Contains(name, parts[i])) return true;
    }
    return false;
}

constexpr const char* kScreenSizeNames[] = {
    "powerups\\",    "balls\\",      "effects\\bullet", "effects\\cannon", "effects\\gluon", "effects\\laser",
    "effects\\ELEC", "background\\", "objects\\",       "bursts\\",        "gui\\bolt",      "gui\\pad",
    "gui\\tractor",  "gui\\blaster", "gui\\trophy",     "gui\\zumbo",      "gui\\bad item",  "gui\\good item",
};
// Sprites that would be too small to see on the smallest screens.
constexpr const char* kEnlargedOnTinyScreens[] = {
    "balls\\", "gui\\pad", "gui\\tractor", "gui\\bolt", "gui\\blaster",
};
constexpr const char* kPictureNames[] = {".jpg", "slides\\"};
constexpr const char* kUnchangedNames[] = {"gui\\blue", "gui\\small", "panels\\splash", "gui\\brick star"};

// Takes the length from the array type, so a name list can grow without a count to update.
template <size_t N>
bool ContainsAny(const char* name, const char* const (&parts)[N]) {
    return ContainsAny(name, parts, N);
}

}  // namespace

// The order of the tests matters where a name fits several lists: a ".jpg" under "background\"
// follows the screen size, and "panels\splash.jpg" is a picture rather than unchanged.
FitRule GetFitRule(const char* name) {
    if (name == nullptr) return FitRule::PlayArea;
    if (Contains(name, "bricks\\")) return FitRule::Bricks;
    if (ContainsAny(name, kScreenSizeNames)) return FitRule::ScreenSize;
    if (ContainsAny(name, kPictureNames)) return FitRule::Picture;
    if (ContainsAny(name, kUnchangedNames)) return FitRule::Unchanged;
    return FitRule::PlayArea;
}

void FitImageToScreen(Image** image, const char* name) {
    if (image == nullptr || *image == nullptr || name == nullptr) return;
    Image& picture = **image;
    const float w = static_cast<float>(picture.width);
    const float h = static_cast<float>(picture.height);

    const FitRule rule = GetFitRule(name);
    switch (rule) {
        case FitRule::Bricks: {
            // Rounded up, so that neighbouring bricks leave no gap between them.
            const float newWidth = std::ceil(w * playAreaWidth * kInverseVirtualWidth);
            const float newHeight = std::ceil(h * playAreaHeight * kInverseVirtualHeight);
            picture.Resize(static_cast<int32_t>(newWidth), static_cast<int32_t>(newHeight), 0);
            break;
        }
        case FitRule::ScreenSize: {
            const float screenSum = static_cast<float>(screenWidth + screenHeight);
            float newWidth = w * screenSum * kInverseVirtualSum;
            float newHeight = h * screenSum * kInverseVirtualSum;
            // Consulted only under this rule, so a name in the enlarged list needs a match in
            // kScreenSizeNames too. On a 176 by 220 screen a 32 pixel sprite scales to about 11.3,
            // then to 14.7, and is cut to 14 only at the end.
            if (screenWidth < 240 && ContainsAny(name, kEnlargedOnTinyScreens)) {
                newWidth *= 1.3f;
                newHeight *= 1.3f;
            }
            picture.Resize(static_cast<int32_t>(newWidth), static_cast<int32_t>(newHeight), kResizeNearest);
            break;
        }
        // Both rules give the same size and differ just in the filter. Nearest neighbour invents
        // no in-between colours, which matters for the title arc masks: they fall under PlayArea,
        // and their zero pixels are read as empty.
        case FitRule::Picture:
        case FitRule::PlayArea: {
            const int32_t newWidth = static_cast<int32_t>(w * playAreaWidth * kInverseVirtualWidth);
            const int32_t newHeight = static_cast<int32_t>(h * playAreaHeight * kInverseVirtualHeight);
            // Photographs and slides are smoothed; line art keeps its hard edges.
            picture.Resize(newWidth, newHeight, rule == FitRule::Picture ? 0 : kResizeNearest);
            break;
        }
        case FitRule::Unchanged: break;
    }
}

void StopSoundByName(const char* name) {
    if (name == nullptr) return;
    // The folder is added here, so the name must come without it.
    soundManager.StopEffect(String("sounds\\") + String(name));
}

void StopAllSounds() { soundManager.StopAllEffects(); }

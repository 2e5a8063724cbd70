/*
 * Loads an image by name: the bytes come through FileSystem, a decoder picked from the name turns
 * them into pixels, and the Image takes those pixels over. Load and Free wrap this in allocation
 * and deletion, so a caller receives either a filled image or none.
 */
#include "engine/resources/image_loader.h"

#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/files/file_system.h"
#include "engine/resources/bmp_codec.h"
#include "engine/resources/jpeg_codec.h"
#include "engine/resources/tga_codec.h"

namespace {

using Decoder = Result (*)(const uint8_t*, int32_t, uint16_t**, int32_t*, int32_t*);

// The search is case-sensitive and covers the whole name; a name with neither ending goes to the
// BMP decoder, which refuses data without its signature.
Decoder DecoderFor(const char* name) {
    if (std::strstr(name, ".jpg") != nullptr) return DecodeJpeg;
    if (std::strstr(name, ".tga") != nullptr) return DecodeTga;
    return DecodeBmp;
}

}  // namespace

Result LoadImageFile(const char* name, Image* image, const char* packagePath) {
    if (name == nullptr || image == nullptr) return kInvalidArgument;
    uint8_t* data = nullptr;
    int size = 0;
    const Result loaded = FileSystem::LoadFile(name, packagePath, &data, &size);
    if (Failed(loaded)) return loaded;

    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    const Result decoded = DecoderFor(name)(data, size, &pixels, &width, &height);
    if (Failed(decoded)) {
        Log("Image [%s] cannot be decoded (0x%08X).\n", name, static_cast<unsigned>(decoded));
        return decoded;
    }
    // An empty picture is no image: cached as one, it would draw nothing for the rest of the run.
    if (pixels == nullptr || !image->Attach(pixels, width, height)) {
        // The image has not taken the pixels over on this path, so they are freed here; for a null
        // array delete[] does nothing.
        delete[] pixels;
        Log("Image [%s] decodes to no pixels.\n", name);
        return kFail;
    }
    return kOk;
}

Result ImageLoader::Load(const String& name, Image** out, const char* packagePath) {
    if (out == nullptr) return kInvalidArgument;
    *out = nullptr;
    Image* image = new (std::nothrow) Image;
    if (image == nullptr) return kOutOfMemory;
    const Result loaded = LoadImageFile(name.c_str(), image, packagePath);
    if (Failed(loaded)) {
        delete image;
        return loaded;
    }
    *out = image;
    return kOk;
}

Result ImageLoader::Free(const String&, Image* image) {
    delete image;  // the image frees its pixels
    return kOk;
}

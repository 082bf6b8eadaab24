/*
 * Owns two sets of GL textures: those made from pixels and known by id, and those decoded from PNG
 * files and known by path. Both go through upload(), and both fall back to white_, which the
 * constructor makes first so that a lookup has something to return.
 */
#include "texture_cache.h"

#include <SDL.h>

#include "engine/png.h"

namespace engine {

TextureCache::TextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = upload(1, 1, white);
}

TextureCache::~TextureCache() {
    for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture);
    // Images that failed to load share white_, so they are skipped here and it is deleted once,
    // below.
    for (auto& [path, texture] : images_)
        if (texture != white_) glDeleteTextures(1, &texture);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::upload(int width, int height, const uint8_t* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter reads the smaller levels, so without them the texture would be
    // incomplete; they are built from the pixels just uploaded.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

TextureId TextureCache::create(int width, int height, const uint8_t* rgba) {
    TextureId id = nextId_++;
    textures_.emplace(id, upload(width, height, rgba));
    return id;
}

void TextureCache::destroy(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second);
    textures_.erase(it);
}

GLuint TextureCache::get(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? white_ : it->second;
}

GLuint TextureCache::image(std::string_view path) {
    std::string key(path);
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    RgbaImage decoded;
    std::string error;
    GLuint texture = white_;
    if (readPng(key, decoded, error))
        texture = upload(decoded.width, decoded.height, decoded.rgba.data());
    else
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "image not loaded: %s", error.c_str());
    // A failure is stored as well, so a bad path is not read and logged again on each draw.
    images_.emplace(std::move(key), texture);
    return texture;
}

}  // namespace engine

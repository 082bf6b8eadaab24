// GL textures behind engine::TextureId, and PNG images loaded by path on first use.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render_list.h"
#include "gl.h"

namespace engine {

class TextureCache {
public:
    // Needs a current GL context for its whole life.
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Uploads `width` x `height` RGBA pixels, top row first; the texture repeats when tiled.
    TextureId create(int width, int height, const uint8_t* rgba);
    void destroy(TextureId id);

    // The GL texture for an id; the 1 x 1 white texture for 0 or an unknown id, so untextured
    // draws use the same shader path.
    GLuint get(TextureId id) const;
    // The texture of a PNG file, loaded once. A file that cannot be read is reported once on
    // the log (with the reason and the file) and drawn as white from then on.
    GLuint image(std::string_view path);
    GLuint white() const { return white_; }

private:
    GLuint upload(int width, int height, const uint8_t* rgba);

    GLuint white_ = 0;
    TextureId nextId_ = 1;
    std::unordered_map<TextureId, GLuint> textures_;
    std::unordered_map<std::string, GLuint> images_;
};

}  // namespace engine

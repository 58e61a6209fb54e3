#pragma once
// decoded_assets: packaged images and models decoded once per run, on whichever thread asks
// first, and shared from then on. The background loader's decoders for them live here.
//
//   decoded_assets::install();                        // once at start: the loader's decoders
//   QImage portrait = decoded_assets::image("assets/characters/portraits/male_3.png");
//   texture_ptr surface = decoded_assets::texture_of("assets/planets/mars.jpg");
//
// Images: "png", "jpg" and "jpeg" files decoded with QImage (thread-safe).
// Models: "glb" and "gltf" through gltf_loader::parsed_resource. A missing or undecodable file
// gives a null image (or a failed document) and is remembered as such, so it is not tried
// again on every use.
#include <QImage>
#include <QString>

#include "engine/render/texture.h"

namespace decoded_assets {

// Registers the image and model decoders with background_loader (repeat calls do nothing).
void install();

// The decoded image of a packaged file (null when missing or not an image). Thread-safe.
QImage image(const QString& resource_path);
// One shared texture per packaged image (null when the image is null). Main thread.
texture_ptr texture_of(const QString& resource_path);

}  // namespace decoded_assets

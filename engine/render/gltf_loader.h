#pragma once
// gltf_loader: turns a glTF 2.0 file (.gltf with embedded or side-by-side buffers, or .glb) into
// a subtree of our nodes. Kept: the default scene's node hierarchy with names and transforms,
// meshes (every primitive of triangles or lines; positions, normals, uvs, vertex colours, joints
// and weights) with their names, materials (base colour and texture, metallic, roughness,
// emission, blend mode, double-sided) with their names, and skins as skeleton3d nodes whose bones
// are the joint nodes (so poses are set on those nodes or through the skeleton).
// Not kept: animations, cameras, lights, morph targets, sparse accessors.
//
// A node with one mesh primitive becomes a mesh_instance of the node's name; a node with several
// gets a plain node3d with one mesh_instance child per primitive ("<mesh name>_<index>").
// Skeletons hang under the returned root, named after the skin ("skeleton_<index>" when unnamed).
//
// Loading is in two steps: parsing (reading the file, decoding its images, making its meshes
// and textures; pure data, safe on any thread) gives a document, and instantiating a document
// builds a new node tree (main thread) whose mesh instances share the document's meshes and
// textures, so every instance of a model uploads them once. Packaged models are parsed once
// per run and kept (parsed_resource); the background loader parses them ahead of time.
//
// Input is checked: accessors and buffer views (those behind images too) must lie inside their
// buffers, with every offset, length, stride and count checked so that no sum or product can
// wrap around; indices must lie inside the vertex range, counts are capped before memory is
// taken, and external files may only be read from the model's own folder. A malformed file is
// refused with an error, never an exception.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "engine/render/node3d.h"

class gltf_loader {
public:
  struct result {
    std::unique_ptr<node3d> root;  // null on failure
    QString error;
    QStringList warnings;
    bool ok() const { return root != nullptr; }
  };

  struct document;  // a parsed model (opaque)

  static result load_file(const QString& path);
  // `base_dir` is where external buffers and images are looked up (empty: none may be read).
  static result load_memory(const QByteArray& data, const QString& base_dir = QString());

  // Parsing alone (any thread). A document that failed keeps its error; an instance of it gives
  // a result with that error.
  static std::shared_ptr<const document> parse_file(const QString& path);

  // Packaged models by resource path ("assets/characters/realistic/x.glb"): parsed on first
  // use, then kept for the run (thread-safe). A path with no packaged file gives a failed
  // document.
  static std::shared_ptr<const document> parsed_resource(const QString& resource_path);
  // A new instance of a packaged model.
  static result load_resource(const QString& resource_path);
  // Parses a packaged model into the cache (the background loader's decoder); true when it
  // parsed.
  static bool preload_resource(const QString& resource_path);
};

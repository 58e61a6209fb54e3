#pragma once
// The test side of the stand-in OpenXR runtime (tests/fixtures/fake_openxr_runtime.cpp): a
// runtime manifest that points the system's loader at it for this program, and its own calls,
// looked up in the loaded runtime (what arrived at the end of each frame, the swapchain image of
// the last submission, and the scripted headset). The including target defines
// VANTOREL_FAKE_XR_RUNTIME, the runtime library's path.
#include <dlfcn.h>

#include <QByteArray>
#include <QFile>
#include <QQuaternion>
#include <QTemporaryDir>
#include <QVector3D>

namespace fake_xr {

// Points the loader at the stand-in runtime, with a headset and OpenGL output.
struct runtime_manifest {
  QTemporaryDir dir;
  runtime_manifest() {
    QFile f(dir.filePath("runtime.json"));
    if (f.open(QIODevice::WriteOnly))
      f.write(QByteArray(R"({"file_format_version": "1.0.0", "runtime": {"name": "Test Runtime", )"
                         R"("library_path": ")") +
              VANTOREL_FAKE_XR_RUNTIME + "\"}}");
    qputenv("XR_RUNTIME_JSON", f.fileName().toUtf8());
    qputenv("FAKE_XR_HEADSET", "1");
    qputenv("FAKE_XR_NO_GL", "0");
  }
};

// One of the runtime's own functions (null while it is not loaded).
template <class F>
F call(const char* name) {
  void* lib = dlopen(VANTOREL_FAKE_XR_RUNTIME, RTLD_NOW | RTLD_NOLOAD);
  F fn = lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
  if (lib) dlclose(lib);  // the loader keeps it loaded
  return fn;
}

struct frame_stats {
  int ended = 0, layers = 0, views = 0;
};
inline frame_stats stats() {
  frame_stats s;
  if (auto fn = call<void (*)(int*, int*, int*)>("fake_xr_stats")) fn(&s.ended, &s.layers, &s.views);
  return s;
}
// The texture that the last submitted image of swapchain `view` was.
inline unsigned last_image(int view) {
  auto fn = call<unsigned (*)(int)>("fake_xr_last_image");
  return fn ? fn(view) : 0;
}

// The scripted headset; hands 0 left, 1 right.
inline void script_head(const QVector3D& p, const QQuaternion& q = QQuaternion()) {
  if (auto fn = call<void (*)(float, float, float, float, float, float, float)>("fake_xr_script_head"))
    fn(p.x(), p.y(), p.z(), q.x(), q.y(), q.z(), q.scalar());
}
inline void script_aim(int hand, const QVector3D& p, const QQuaternion& q, bool valid = true) {
  if (auto fn = call<void (*)(int, int, float, float, float, float, float, float, float)>("fake_xr_script_aim"))
    fn(hand, valid, p.x(), p.y(), p.z(), q.x(), q.y(), q.z(), q.scalar());
}
inline void script_button(int hand, const char* name, bool down) {
  if (auto fn = call<void (*)(int, const char*, int)>("fake_xr_script_button")) fn(hand, name, down);
}
inline void script_stick(int hand, const char* name, float x, float y) {
  if (auto fn = call<void (*)(int, const char*, float, float)>("fake_xr_script_stick")) fn(hand, name, x, y);
}

}  // namespace fake_xr

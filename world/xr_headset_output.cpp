#include "world/xr_headset_output.h"

#include <QOpenGLContext>

#include "engine/render/render_surface.h"
#include "engine/render/world3d.h"
#include "engine/xr/xr_interface.h"
#include "world/world_view.h"
#include "world/xr_layer.h"

xr_headset_output::xr_headset_output(world_view* view, render_surface* surface)
    : QObject(surface), view_(view), surface_(surface) {
  setObjectName(QStringLiteral("XRHeadsetOutput"));
  if (surface)
    connect(surface, &render_surface::frame_drawn, this, &xr_headset_output::frame_drawn,
            Qt::DirectConnection);
}

xr_headset_output::~xr_headset_output() = default;

void xr_headset_output::release() { eyes_.release(); }

void xr_headset_output::frame_drawn() {
  if (!view_ || !view_->immersive_xr || !view_->xr) return;
  xr_layer& layer = *view_->xr;
  xr_interface* xr = layer.runtime();
  if (!xr || !xr->is_initialized() || !layer.xr_origin) return;
  if (!watching_context_ && QOpenGLContext::currentContext()) {
    // The eyes' GL objects go with the surface's context (it is current while it goes).
    connect(QOpenGLContext::currentContext(), &QOpenGLContext::aboutToBeDestroyed, this,
            &xr_headset_output::release, Qt::DirectConnection);
    watching_context_ = true;
  }

  const camera3d* head = layer.xr_camera;
  xr_scene_layer own;
  own.world = view_->viewport.get();
  own.world_from_play_space = layer.xr_origin->world_transform();
  if (head) {
    own.near_plane = head->near_plane;
    own.far_plane = head->far_plane;
  }
  QList<xr_scene_layer> layers;
  const std::shared_ptr<world3d> external = layer.external_world();
  camera3d* external_camera = layer.external_camera();
  if (external && external_camera) {
    // The external world from its camera: the head's pose relative to the play space's centre
    // eye position turns the view, the camera's own place and direction stay.
    xr_scene_layer outside;
    outside.world = external.get();
    QMatrix4x4 centred;
    centred.translate(-xr->head_pose().position);
    outside.world_from_play_space = external_camera->world_transform() * centred;
    outside.near_plane = external_camera->near_plane;
    outside.far_plane = external_camera->far_plane;
    layers << outside;
    own.overlay = true;
  }
  layers << own;
  if (eyes_.render_and_submit(*xr, layers)) ++submitted_;
  xr->process_frame();
}

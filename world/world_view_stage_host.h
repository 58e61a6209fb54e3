#pragma once
// world_view_stage_host: the world view as the host of the studio stages (stage_host over the
// view's own fields and helpers). Cheap to make: it holds only a reference to the view, so the
// view makes one wherever a stage is built or presented.
//
// The current model's parameters (robot link lengths, the lab's resources) come from the view's
// `current_model_parameters` seam, which the application controller sets to read its `model`;
// without it they are empty and the stages use their documented defaults.
#include "world/stage_host.h"

class world_view;

class world_view_stage_host : public stage_host {
public:
  explicit world_view_stage_host(world_view& view) : view_(view) {}

  node3d* exhibit_root() override;
  QString current_activity() const override;
  QVariantMap& moving_parts() override;
  QVariantList& flow_paths() override;
  std::shared_ptr<standard_material> mat(const QString& color, bool glowing = false) override;
  mesh_instance* mesh(node3d* parent, mesh_ptr shape, material_ptr material,
                      const QVector3D& at = QVector3D()) override;
  mesh_instance* sphere(node3d* parent, const QVector3D& position, float radius,
                        const QString& color) override;
  mesh_instance* box(node3d* parent, const QVector3D& position, const QVector3D& dimensions,
                     const QString& color) override;
  mesh_instance* cylinder(node3d* parent, const QVector3D& position, float radius, float height,
                          const QString& color) override;
  mesh_instance* ring(node3d* parent, const QVector3D& position, float radius,
                      const QString& color, float thickness = 0.025f) override;
  mesh_instance* tube(node3d* parent, const QVector3D& a, const QVector3D& b, float radius,
                      const QString& color) override;
  label3d* caption(node3d* parent, const QString& text_value, const QVector3D& at,
                   const QString& color = QStringLiteral("d7eff4"), int font_size = 30) override;
  void register_pickable(node3d* node, float radius, const QString& id, const QString& title,
                         const QString& description) override;
  void clear_pickables() override;
  void solid_pedestal(node3d* parent, float radius, const QString& trim, const QString& top_trim,
                      const QVector3D& at = QVector3D()) override;
  void set_goal_distance(float distance) override;
  void set_goal_pitch(float pitch) override;
  void set_goal_target(const QVector3D& target) override;
  void home_camera() override;
  void fit_solar_system() override;
  bool select_pickable(const QString& id) override;
  void empty_exhibit_in_place() override;
  QList<node3d*> build_gear_pair(int driver, int driven, bool connected) override;
  void display_gears(const QVariantMap& values) override;
  QVariantMap current_model_parameters() const override;
  QVariant node_value(QObject* node) const override;
  node3d* node_of(const QVariant& value) const override;

private:
  world_view& view_;
};

#pragma once
// test_stage_host: a stage_host over a bare world3d for the exhibit tests: the view's helpers in
// their plainest form (shared materials by colour, one mesh per primitive), a record of what was
// registered, selected and framed, and an orbit camera rig for the screenshots.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "engine/render/render.h"
#include "world/stage_host.h"

class test_stage_host : public stage_host {
public:
  struct pick {
    QPointer<node3d> node;
    float radius = 0;
    QString id, title, description;
  };

  test_stage_host();
  ~test_stage_host() override;

  // The view's exhibit reset and activity switch in miniature: frees the exhibit, the gears and
  // every record, makes a new exhibit root and runs the stage builder of `id`.
  void clear_exhibit();
  void show(const QString& id);

  std::shared_ptr<world3d> world = std::make_shared<world3d>();
  node3d* exhibit = nullptr;
  QString activity = "hub";
  QVariantMap moving;
  QVariantList paths;
  QList<pick> pickables;
  QList<QPointer<label3d>> captions;
  QList<QPointer<node3d>> gears;
  QHash<QString, std::shared_ptr<standard_material>> cache;
  QVariantMap model_parameters;
  float goal_distance = 10, goal_pitch = -0.65f, goal_yaw = 0;
  QVector3D goal_target;
  QStringList calls;  // "home_camera", "fit_solar_system", "select:<id>"
  camera3d* camera = nullptr;

  const pick* find_pick(const QString& id) const;
  // Puts the camera where the goals say (pivot at target, yaw then pitch, distance behind).
  void apply_camera();

  // stage_host
  node3d* exhibit_root() override { return exhibit; }
  QString current_activity() const override { return activity; }
  QVariantMap& moving_parts() override { return moving; }
  QVariantList& flow_paths() override { return paths; }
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
  void clear_pickables() override { pickables.clear(); }
  void solid_pedestal(node3d* parent, float radius, const QString& trim, const QString& top_trim,
                      const QVector3D& at = QVector3D()) override;
  void set_goal_distance(float d) override { goal_distance = d; }
  void set_goal_pitch(float p) override { goal_pitch = p; }
  void set_goal_target(const QVector3D& t) override { goal_target = t; }
  void home_camera() override { calls << "home_camera"; }
  void fit_solar_system() override;
  bool select_pickable(const QString& id) override;
  void empty_exhibit_in_place() override;
  QList<node3d*> build_gear_pair(int driver, int driven, bool connected) override;
  void display_gears(const QVariantMap& values) override;
  QVariantMap current_model_parameters() const override { return model_parameters; }
  QVariant node_value(QObject* node) const override;
  node3d* node_of(const QVariant& value) const override;

private:
  void free_gears();
};

#pragma once
// parameter_editors: the workshop's editors for one invention kind's parameter set, made from
// the catalogue's tables (invention_engine FIELDS, BOOLS, ENUMS), in this order:
//   - per numeric field a label and an arithmetic spin box with the field's range and step
//     (whole numbers for the gear tooth counts), its values kept on the step grid counted from
//     the minimum;
//   - the heading "Assemble / connect components" (always, also when nothing follows it);
//   - per on/off key a check box labelled with the key in words ("Pv Connected");
//   - per choice key a label and an option list of its values.
// A locked key (a mission condition) cannot be edited: its spin box is read-only with the
// label suffix " (mission condition)", its option list disabled (no suffix). On/off keys are
// never locked.
//
//   parameter_editors editors(app);
//   editors.build(column, "gears", values, locked_values);
//   const QVariantMap now = editors.read(values, true);   // commits typed arithmetic
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QVBoxLayout;
class world_app;

class parameter_editors {
 public:
  static const QString ASSEMBLE_HEADING;
  static const QString LOCKED_SUFFIX;
  static constexpr int LABEL_SIZE = 16;
  static constexpr int HEADING_SIZE = 20;
  static constexpr int CONTROL_HEIGHT = 48;

  explicit parameter_editors(world_app& app) : app_(app) {}

  // Empties the column, then fills it for `kind` with `values` shown and the keys of `locked`
  // locked.
  void build(QWidget* column, const QString& kind, const QVariantMap& values,
             const QVariantMap& locked);
  // Removes and frees every control of the column.
  void clear();

  // A copy of `base` in which each edited key takes its editor's value: a spin box's number
  // (a real; typed arithmetic is committed first when `commit`, else only evaluated), a check
  // box's state, an option list's selected text. Keys without an editor keep their values.
  QVariantMap read(const QVariantMap& base, bool commit) const;

  // key -> editor control of the current set.
  QMap<QString, QPointer<QWidget>> controls;

  // A key in words: underscores as blanks, every word capitalised ("load_kind" -> "Load Kind").
  static QString key_words(const QString& key);
  // The decimals a field's editor shows: enough for its step and minimum (0 for whole numbers).
  static int decimals_for(double step, double minimum);

 private:
  world_app& app_;
  QPointer<QWidget> column_;
};

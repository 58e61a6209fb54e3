#pragma once
// label3d: text drawn in the 3D world, usually facing the camera (billboard). The text is laid out
// with QPainter into an image (needs a QGuiApplication; nothing else of the label does), which the
// renderer uploads as a texture. Text is always plain text; "\n" breaks lines, and with a
// positive `width` longer lines wrap at word boundaries.
//
// Size: world-size labels are image pixels times `pixel_size` metres; fixed-size labels keep
// their image pixels on screen whatever the distance (times the device pixel ratio).
// The default font is DejaVu Sans (Debian's fonts-dejavu-core), which covers Latin, Greek,
// Cyrillic, arrows and many symbols; fontconfig falls back for other scripts where it can.
#include <QColor>
#include <QImage>
#include <QString>

#include "engine/render/visual_instance3d.h"

class label3d : public visual_instance3d {
  Q_OBJECT
public:
  enum class alignment { left, centre, right };
  explicit label3d(const QString& text = QString(), node3d* parent = nullptr);

  QString text() const { return text_; }
  void set_text(const QString& value);
  QString font_family() const { return font_family_; }
  void set_font_family(const QString& value);
  int font_size() const { return font_size_; }  // pixels of the label image
  void set_font_size(int value);
  int outline_size() const { return outline_size_; }  // pixels, 0 = none
  void set_outline_size(int value);
  QColor colour() const { return colour_; }
  void set_colour(const QColor& value);
  QColor outline_colour() const { return outline_colour_; }
  void set_outline_colour(const QColor& value);
  int width() const { return width_; }  // wrap width in image pixels, 0 = no wrapping
  void set_width(int value);
  alignment text_alignment() const { return alignment_; }
  void set_alignment(alignment value);
  bool is_bold() const { return bold_; }
  void set_bold(bool value);

  float pixel_size = 0.005f;  // metres per image pixel (world-size labels)
  bool fixed_size = false;
  bool billboard = true;      // face the camera; else lie in the node's xy plane facing +z
  bool no_depth_test = false; // drawn over everything
  // The node marks the text's bottom edge instead of its centre (a name tag over a head stays
  // above it at any distance, also when fixed_size keeps its height in pixels).
  bool anchor_bottom = false;
  bool double_sided = true;

  // Version of the image contents; changes with any text or style change.
  uint64_t version() const { return version_; }
  // The laid-out image (RGBA8888_Premultiplied); rebuilt on demand after a change. Null image for
  // empty text.
  const QImage& image() const;
  // Image size in pixels (lays out when needed).
  QSize image_size() const { return image().size(); }
  // World-space size of the quad for world-size labels.
  QSizeF world_size() const;

  aabb local_bounds() const override;

private:
  void touch();
  QString text_;
  QString font_family_ = QStringLiteral("DejaVu Sans");
  int font_size_ = 32;
  int outline_size_ = 12;
  QColor colour_{255, 255, 255};
  QColor outline_colour_{0, 0, 0, 255};
  int width_ = 0;
  alignment alignment_ = alignment::centre;
  bool bold_ = false;
  uint64_t version_ = 1;
  mutable uint64_t image_version_ = 0;
  mutable QImage image_;
};

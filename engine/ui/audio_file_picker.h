#pragma once
// The open dialog for choosing one audio file (MP3, Ogg, WAV).
//
// `open` shows the dialog and returns at once; the answer comes later as `file_chosen` (a local
// path, or the full address when the platform hands back a content address such as
// "content://...") or `cancelled`. One dialog at a time: opening again while it is shown only
// raises it. The platform's native dialog is used where one exists.
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <QFileDialog>
class QWidget;

class audio_file_picker : public QObject {
  Q_OBJECT

 public:
  explicit audio_file_picker(QObject* parent = nullptr);
  ~audio_file_picker() override;

  // Starts in `start_folder` (empty: the system's music folder) when it exists; `size` is
  // capped at 0.9 of the parent window.
  void open(QWidget* parent, const QString& title, const QString& start_folder,
            QSize size = QSize(760, 520));
  bool is_open() const;
  // The dialog while it is shown (tests drive it), else nullptr.
  QFileDialog* dialog() const { return dialog_; }

  static QString name_filter();

 signals:
  void file_chosen(const QString& path_or_address);
  void cancelled();

 private:
  QPointer<QFileDialog> dialog_;
};

/*
 * Shows a single QFileDialog without blocking and passes its result on by signal. The dialog
 * deletes itself on close, which empties the guarded `dialog_` and lets the next `open` build a
 * new one.
 */
#include "engine/ui/audio_file_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

audio_file_picker::audio_file_picker(QObject* parent) : QObject(parent) {}

audio_file_picker::~audio_file_picker() {
  if (dialog_) dialog_->deleteLater();
}

QString audio_file_picker::name_filter() { return QStringLiteral("Audio files (*.mp3 *.ogg *.wav)"); }

bool audio_file_picker::is_open() const { return dialog_ && dialog_->isVisible(); }

void audio_file_picker::open(QWidget* parent, const QString& title, const QString& start_folder,
                             QSize size) {
  if (dialog_) {
    dialog_->raise();
    dialog_->activateWindow();
    return;
  }
  auto* d = new QFileDialog(parent, title);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setFileMode(QFileDialog::ExistingFile);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  d->setNameFilter(name_filter());
  QString folder = start_folder;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  // A missing folder is skipped, which leaves the dialog's own starting directory.
  if (!folder.isEmpty() && QDir(folder).exists()) d->setDirectory(folder);
  if (parent && parent->window()) {
    // With an 800 x 500 window the cap is 720 x 450, so the default 760 x 520 shrinks to that.
    const QSize cap = parent->window()->size() * 0.9;
    if (!cap.isEmpty()) size = size.boundedTo(cap);
  }
  d->resize(size);
  dialog_ = d;
  connect(d, &QFileDialog::accepted, this, [this, d] {
    const QList<QUrl> urls = d->selectedUrls();
    if (urls.isEmpty()) {
      emit cancelled();
      return;
    }
    const QUrl& u = urls.first();
    emit file_chosen(u.isLocalFile() ? u.toLocalFile() : u.toString());
  });
  connect(d, &QFileDialog::rejected, this, [this] { emit cancelled(); });
  // Shown last, once size and connections are in place.
  d->open();
}

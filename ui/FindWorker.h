// SPDX-License-Identifier: MIT
// The search for settings, off the GUI thread: one thread owns the search;
// the window asks it to start or stop one through small locked flags, and it
// reports progress and the result through queued signals. The window never
// waits on it; destroying it stops the search and joins the thread.
#pragma once

#include <QMetaType>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <optional>

#include "search/find.h"

class FindWorker : public QThread {
  Q_OBJECT

 public:
  explicit FindWorker(QObject* parent = nullptr);
  ~FindWorker() override;

  // Starts a search; one runs at a time, so a request while one runs waits
  // for it to end. `options.stop` and `options.progress` are the worker's.
  void find(zerbin::search::MachineLetters cipher, zerbin::search::FindOptions options);
  // Ends the running search at its next check of the time; it reports what
  // it has, with the limit "stopped".
  void stop() { stop_ = true; }

 signals:
  void progressed(const QString& stage, double fraction);
  void finished(const zerbin::search::FindResult& result);

 protected:
  void run() override;

 private:
  struct Request {
    zerbin::search::MachineLetters cipher;
    zerbin::search::FindOptions options;
  };

  QMutex mutex_;
  QWaitCondition wake_;
  std::optional<Request> next_;
  bool abort_ = false;
  std::atomic<bool> stop_{false};
};

Q_DECLARE_METATYPE(zerbin::search::FindResult)

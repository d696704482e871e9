// SPDX-License-Identifier: MIT
#include "ui/FindWorker.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <exception>
#include <utility>

// Runs searches one after another on a thread that the first find starts and that then sleeps
// until the next request. Requests pass through next_ under the mutex, so a newer one replaces one
// not yet taken. Progress and results go back as signals, and run returns only once the destructor
// has set abort_.
FindWorker::FindWorker(QObject* parent) : QThread(parent) {
  qRegisterMetaType<zerbin::search::FindResult>();
}

FindWorker::~FindWorker() {
  {
    QMutexLocker lock(&mutex_);
    abort_ = true;
    stop_ = true;
    wake_.wakeOne();
  }
  // The thread uses this object's members, so it must have ended before they go.
  wait();
}

void FindWorker::find(zerbin::search::MachineLetters cipher, zerbin::search::FindOptions options) {
  QMutexLocker lock(&mutex_);
  next_ = Request{std::move(cipher), std::move(options)};
  stop_ = false;
  if (!isRunning()) {
    start();
  } else {
    wake_.wakeOne();
  }
}

void FindWorker::run() {
  for (;;) {
    Request request;
    {
      QMutexLocker lock(&mutex_);
      while (!next_ && !abort_) wake_.wait(&mutex_);
      if (abort_) return;
      request = std::move(*next_);
      next_.reset();
    }
    // A few reports a second are enough for a bar, and keep the queue short.
    QElapsedTimer sinceReport;
    sinceReport.start();
    request.options.stop = &stop_;
    request.options.progress = [&](const zerbin::search::Progress& p) {
      if (sinceReport.elapsed() < 100) return;
      sinceReport.restart();
      emit progressed(QString::fromStdString(p.stage), p.fraction);
    };
    zerbin::search::FindResult result;
    try {
      result = zerbin::search::Find(request.cipher, request.options);
    } catch (const std::exception& error) {
      // The exception's message travels as the result's limit, and finished is still emitted.
      result.limit = error.what();
    }
    {
      QMutexLocker lock(&mutex_);
      if (abort_) return;
    }
    emit finished(result);
  }
}

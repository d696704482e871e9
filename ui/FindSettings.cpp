// SPDX-License-Identifier: MIT
#include "ui/FindSettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <thread>

#include "search/cipher_text.h"
#include "search/rivals.h"
#include "ui/AccessibleNames.h"
#include "ui/FindWorker.h"
#include "ui/TextPane.h"

namespace {

// zerbin-find's limit, so that the window finds what zerbin-find finds.
constexpr double kTimeLimit = 300;
// The decipherment shown: this many lines of this many characters.
constexpr int kResultLines = 4;
// With kResultLines this caps the excerpt at 4 x 60 = 240 characters.
constexpr int kResultWidth = 60;
// Each rival shown costs one more decipherment in showResult, on the GUI thread; rivals beyond
// this number are only counted. Together with the answer, found_ holds at most four settings.
constexpr std::size_t kRivalsShown = 3;

QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

// What a rival changes in the plugboard window.
QString Swapped(const zerbin::search::Rival& rival) {
  // The two values count letters from 0: 0 and 4 read "The images of A and E swapped".
  const auto [first, second] = rival.swapped;
  return QStringLiteral("The images of %1 and %2 swapped")
      .arg(QChar(u'A' + first), QChar(u'A' + second));
}

}  // namespace

TFindSettings::TFindSettings(zerbin::Machine& machine, zerbin::Message& /*message*/,
                             QWidget* parent)
    : QDialog(parent), machine_(machine) {
  setObjectName(QStringLiteral("FindSettings"));
  setWindowTitle(QStringLiteral("Find settings"));
  // The other windows stay usable while a search runs.
  setModal(false);
  worker_ = new FindWorker(this);
  createControls();
  // The worker emits both signals from its own thread, while this window lives in the GUI thread.
  // Qt therefore queues them, and the two slots may touch widgets.
  connect(worker_, &FindWorker::progressed, this, &TFindSettings::showProgress);
  connect(worker_, &FindWorker::finished, this, &TFindSettings::showResult);
  // Must follow createControls, since the controls are looked up by object name.
  zerbin::ui::NameFindControls(this);
}

// The worker is a child: it stops the search and joins its thread as it goes.
TFindSettings::~TFindSettings() = default;

// Every widget gets this window as its parent, which deletes it. The labels are made after the
// fields because each one needs its buddy to exist.
void TFindSettings::createControls() {
  auto* grid = new QGridLayout(this);
  const auto label = [this](const char* name, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    // The buddy is what takes the focus when the letter marked with & in the label is pressed.
    l->setBuddy(buddy);
    return l;
  };
  // The program's own text panes, which show the focus with a ring.
  FindCipher = new zerbin::ui::TextPane(this);
  FindCipher->setObjectName(QStringLiteral("FindCipher"));
  FindCrib = new QLineEdit(this);
  FindCrib->setObjectName(QStringLiteral("FindCrib"));
  FindAt = new QLineEdit(this);
  FindAt->setObjectName(QStringLiteral("FindAt"));
  // The upper bound, 1073741824, fits an int, so startSearch can narrow the number without loss.
  // An empty field can still be read, and startSearch takes it as no place given.
  FindAt->setValidator(new QIntValidator(0, 1 << 30, FindAt));
  FindAt->setPlaceholderText(QStringLiteral("anywhere"));
  FindStart = new QPushButton(QStringLiteral("&Start"), this);
  FindStart->setObjectName(QStringLiteral("FindStart"));
  // A default button looks the same with the focus and without.
  FindStart->setAutoDefault(false);
  FindProgress = new QProgressBar(this);
  FindProgress->setObjectName(QStringLiteral("FindProgress"));
  // Steps of a tenth of a percent; showProgress multiplies its fraction by 1000 to match.
  FindProgress->setRange(0, 1000);
  FindProgress->setValue(0);
  FindProgress->setTextVisible(true);
  FindProgress->setFormat(QStringLiteral("Not started"));
  FindResult = new zerbin::ui::TextPane(this);
  FindResult->setObjectName(QStringLiteral("FindResult"));
  FindResult->setReadOnly(true);
  // Shown only when the search is not sure of every letter: the answer or
  // one of its close rivals.
  FindChoice = new QComboBox(this);
  FindChoice->setObjectName(QStringLiteral("FindChoice"));
  FindChoice->setVisible(false);
  FindApply = new QPushButton(QStringLiteral("&Apply"), this);
  FindApply->setObjectName(QStringLiteral("FindApply"));
  FindApply->setAutoDefault(false);
  FindApply->setEnabled(false);
  FindClose = new QPushButton(QStringLiteral("&Close"), this);
  FindClose->setObjectName(QStringLiteral("FindClose"));
  FindClose->setAutoDefault(false);

  FindCipherLabel = label("FindCipherLabel", QStringLiteral("C&ipher text:"), FindCipher);
  FindCribLabel = label("FindCribLabel", QStringLiteral("C&rib:"), FindCrib);
  FindAtLabel = label("FindAtLabel", QStringLiteral("Crib a&t letter:"), FindAt);
  FindChoiceLabel = label("FindChoiceLabel", QStringLiteral("Settin&gs to apply:"), FindChoice);
  FindChoiceLabel->setVisible(false);
  grid->addWidget(FindCipherLabel, 0, 0, 1, 2);
  grid->addWidget(FindCipher, 1, 0, 1, 2);
  grid->addWidget(FindCribLabel, 2, 0);
  grid->addWidget(FindCrib, 2, 1);
  grid->addWidget(FindAtLabel, 3, 0);
  grid->addWidget(FindAt, 3, 1);
  auto* run = new QHBoxLayout;
  run->addWidget(FindStart);
  run->addWidget(FindProgress, 1);
  grid->addLayout(run, 4, 0, 1, 2);
  grid->addWidget(FindResult, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FindChoiceLabel);
  buttons->addWidget(FindChoice, 1);
  buttons->addStretch(1);
  buttons->addWidget(FindApply);
  buttons->addWidget(FindClose);
  grid->addLayout(buttons, 6, 0, 1, 2);
  resize(520, 460);

  connect(FindStart, &QPushButton::clicked, this, &TFindSettings::FindStartClick);
  connect(FindApply, &QPushButton::clicked, this, &TFindSettings::FindApplyClick);
  connect(FindClose, &QPushButton::clicked, this, &QDialog::close);
}

// Replaces the text even if the window is already open. A search under way is not disturbed: it
// has its own copy of the letters, and showResult deciphers searchedText_, not what the pane holds
// by then.
void TFindSettings::openWith(const QString& cipherText) {
  FindCipher->setPlainText(cipherText);
  if (isVisible()) raise();
  show();
  activateWindow();
  FindCipher->setFocus();
}

// Closing the window (Close, Escape, the title bar) ends a running search.
void TFindSettings::hideEvent(QHideEvent* event) {
  if (searching_) worker_->stop();
  QDialog::hideEvent(event);
}

void TFindSettings::FindStartClick() {
  // One button both starts and stops. Stopping is only a request: searching_ stays true and the
  // caption stays Stop until showResult runs, so a second search cannot be started in between.
  if (searching_) {
    worker_->stop();
    return;
  }
  startSearch();
}

// The flag and the caption change together, because FindStartClick decides by the flag what the
// button the user reads will do.
void TFindSettings::setSearching(bool searching) {
  searching_ = searching;
  FindStart->setText(searching ? QStringLiteral("&Stop") : QStringLiteral("&Start"));
}

// The cipher text and the crib are read as zerbin-find reads them, and
// refused with its reasons.
void TFindSettings::startSearch() {
  // Drops the earlier answer first, so that after a refusal Apply cannot set settings that belong
  // to another text. Each check below returns before searchedText_ or the searching state changes.
  showChoices({});
  const zerbin::search::CipherText cipher =
      zerbin::search::ReadCipherText(FindCipher->text().toStdString());
  if (cipher.letters.empty()) return showRefusal(FromStd(cipher.error));

  zerbin::search::FindOptions options;
  // hardware_concurrency may return 0 when the number is unknown; at least one thread is asked
  // for.
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  options.timeLimit = kTimeLimit;
  const std::string crib = FindCrib->text().toStdString();
  if (!crib.empty()) {
    const zerbin::search::ClearLetters expanded = zerbin::search::ExpandClear(crib);
    if (expanded.bad)
      return showRefusal(QStringLiteral("The crib holds '%1', which has no code.")
                             .arg(QString::fromLatin1(&*expanded.bad, 1)));
    // Signed sizes, so that the sum and the comparisons below do not mix signed and unsigned
    // numbers.
    const auto n = static_cast<qsizetype>(cipher.letters.size());
    const auto length = static_cast<qsizetype>(expanded.letters.size());
    if (length > n) {
      return showRefusal(QStringLiteral("The crib (%1 letters) is longer than the cipher text "
                                        "(%2 letters).")
                             .arg(length)
                             .arg(n));
    }
    options.crib = expanded.letters;
    options.folded = cipher.folded;
    if (!FindAt->text().isEmpty()) {
      const qsizetype at = FindAt->text().toLongLong();
      // The place counts from 0. In a text of 100 letters a crib of 10 fits at 90, as 90 + 10 =
      // 100, and is refused at 91.
      if (at + length > n) {
        return showRefusal(QStringLiteral("The crib's %1 letters at letter %2 run past the end "
                                          "of the cipher text (%3 letters).")
                               .arg(length)
                               .arg(at)
                               .arg(n));
      }
      options.at = static_cast<int>(at);
    }
  } else if (!FindAt->text().isEmpty()) {
    // A place without a crib is refused, not ignored, so the user does not take it to have
    // narrowed the search.
    return showRefusal(QStringLiteral("A place for the crib needs a crib."));
  }
  // Runs after all the options are set, so the hook has the last word on them.
  if (optionsHook_) optionsHook_(options);

  // Kept because the user may edit the pane while the search runs; showResult must decipher the
  // text that was searched.
  searchedText_ = cipher.text;
  FindResult->setPlainText(QStringLiteral("Searching..."));
  FindProgress->setValue(0);
  FindProgress->setFormat(QStringLiteral("Starting"));
  // The clock showProgress uses to estimate the time left.
  elapsed_.start();
  setSearching(true);
  worker_->find(cipher.letters, std::move(options));
}

// Leaves searching_ alone: it is called before a search has begun, so the button still reads
// Start.
void TFindSettings::showRefusal(const QString& why) {
  FindResult->setPlainText(why);
  FindProgress->setValue(0);
  FindProgress->setFormat(QStringLiteral("Not started"));
}

// The bar names the stage and the time left at the pace so far.
void TFindSettings::showProgress(const QString& stage, double fraction) {
  // A report that arrives when no search is running must not overwrite the outcome in the bar.
  if (!searching_) return;
  FindProgress->setValue(static_cast<int>(fraction * 1000));
  QString text = QStringLiteral("%1: %2%").arg(stage).arg(qRound(fraction * 100));
  // Very early the pace says little, and a fraction of 0 would be a division by zero, so no time
  // is given up to 2%.
  if (fraction > 0.02) {
    const double spent = static_cast<double>(elapsed_.elapsed()) / 1000.0;
    // The whole search is taken to last spent / fraction. After 30 s at 0.25 that is 120 s, of
    // which three quarters, 90 s, are left.
    text += QStringLiteral(", about %1 s left").arg(qRound(spent / fraction * (1 - fraction)));
  }
  FindProgress->setFormat(text);
}

// Every end of a search comes here: found, nothing found, stopped, or an exception, whose message
// the worker puts into limit. The button therefore goes back to Start before anything else.
void TFindSettings::showResult(const zerbin::search::FindResult& result) {
  setSearching(false);
  // Without an answer the bar stays where the search ended.
  FindProgress->setValue(result.found ? 1000 : FindProgress->value());
  if (!result.found) {
    QString why = QStringLiteral("Nothing convincing found: %1.").arg(FromStd(result.limit));
    if (result.lettersNeeded > 0)
      why += QStringLiteral(" About %1 letters would do.").arg(result.lettersNeeded);
    FindProgress->setFormat(result.limit == zerbin::search::FindResult::kStopped
                                ? QStringLiteral("Stopped")
                                : QStringLiteral("Nothing found"));
    FindResult->setPlainText(why);
    return;
  }
  // The answer goes first and the rivals follow in their order; showChoices and FindApplyClick
  // rely on these positions.
  std::vector<zerbin::MachineSettings> choices{result.settings.machineSettings()};
  // The decipherment as CipherAll gives it, on a machine of its own.
  zerbin::Machine machine;
  // The settings go in before CipherAll runs. The user's machine is not touched until Apply is
  // pressed.
  machine.applySettings(choices.front());
  zerbin::Message message(machine);
  message.CipherAll(searchedText_);
  const QString clear = FromStd(message.cipherString());
  QStringList lines{FromStd(zerbin::FormatSettings(choices.front())), QString()};
  // A text of 130 characters gives lines of 60, 60 and 10; an empty one gives none.
  for (qsizetype i = 0; i < kResultLines && i * kResultWidth < clear.size(); ++i)
    lines << clear.mid(i * kResultWidth, kResultWidth);
  QString found = QStringLiteral("Found in %1 s").arg(result.seconds, 0, 'f', 1);
  if (!result.rivals.empty()) {
    // Settings the search cannot tell from the answer: the user can.
    const auto letters = zerbin::search::UnsureLetters(result.rivals);
    lines << QString()
          << (letters == 1
                  ? QStringLiteral("Not sure of 1 letter: other plugboards score nearly as "
                                   "well and read it otherwise:")
                  : QStringLiteral("Not sure of %1 letters: other plugboards score nearly "
                                   "as well and read them otherwise:")
                        .arg(letters));
    // A copy, because each CipherAll in the loop replaces the message's text.
    const std::string answer = message.cipherString();
    for (std::size_t r = 0; r < std::min<std::size_t>(result.rivals.size(), kRivalsShown); ++r) {
      // The reference holds only until the next emplace_back, which may move the vector's
      // elements, so it is not used beyond this pass.
      const zerbin::MachineSettings& settings =
          choices.emplace_back(result.rivals[r].settings.machineSettings());
      // Each rival deciphers the same searched text as the answer did, so DifferingPart compares
      // like with like.
      machine.applySettings(settings);
      message.CipherAll(searchedText_);
      lines << Swapped(result.rivals[r]) + QLatin1Char(':')
            << FromStd(zerbin::FormatSettings(settings))
            << FromStd(zerbin::search::DifferingPart(answer, message.cipherString()));
    }
    // Five rivals give three entries and "and 2 more".
    if (result.rivals.size() > kRivalsShown)
      lines << QStringLiteral("and %1 more").arg(result.rivals.size() - kRivalsShown);
    found += QStringLiteral(", not sure of every letter");
  }
  FindResult->setPlainText(lines.join(QLatin1Char('\n')));
  FindProgress->setFormat(found);
  showChoices(std::move(choices), result.rivals);
}

// The settings Apply can apply: none, the answer alone, or the answer and
// the rivals shown, offered by the two letters whose images each swaps.
void TFindSettings::showChoices(std::vector<zerbin::MachineSettings> choices,
                                std::span<const zerbin::search::Rival> rivals) {
  // found_ is replaced on every call, also with an empty list, so it never mixes settings of two
  // searches.
  found_ = std::move(choices);
  FindChoice->clear();
  if (found_.size() > 1) {
    FindChoice->addItem(QStringLiteral("The likelier settings"));
    // Item r stands for found_[r], which is rivals[r - 1], as item 0 is the answer. The loop is
    // bounded by found_ because rivals may be longer than the part shown.
    for (std::size_t r = 1; r < found_.size(); ++r) FindChoice->addItem(Swapped(rivals[r - 1]));
  }
  FindChoiceLabel->setVisible(found_.size() > 1);
  FindChoice->setVisible(found_.size() > 1);
  FindApply->setEnabled(!found_.empty());
}

// As the arrows and the plugboard window would: one call, which the machine
// reports to every observer.
void TFindSettings::FindApplyClick() {
  // With the answer alone the list is empty and its index is -1; max turns that into 0, the
  // answer. The check below covers an empty found_.
  const auto choice = static_cast<std::size_t>(std::max(0, FindChoice->currentIndex()));
  if (choice < found_.size()) machine_.applySettings(found_[choice]);
}

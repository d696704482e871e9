// SPDX-License-Identifier: MIT
// The one-go encipherment and the folding of code groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "core/fold_automaton.h"
#include "core/message.h"
#include "letters_from.h"

namespace zerbin {
namespace {

void ValidRotors(Machine& m) {
  m.setRotorType(0, 2);
  m.setRotorType(1, 4);
  m.setRotorType(2, 0);  // III V I
}

// The batch run read step by step, with the literal letter path and the
// literal automaton: the reference the table-driven run is checked against.
struct Reference {
  std::string cipher;
  int state = 0;

  void fold(char y) {
    const FoldStep step = FoldLetterLiteral(state, y);
    state = step.state;
    if (step.folded && cipher.size() >= 3) cipher.replace(cipher.size() - 3, 3, 1, step.folded);
  }

  void run(Machine& m, std::string_view text) {
    if (!m.state().rotorsValid) return;
    for (char c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (c >= 'A' && c <= 'Z') {
        m.StepRotors();
        const char y = MapLetterLiteral(m.state(), m.alphabet(), c);
        cipher += y;
        fold(y);
      } else if (const auto code = CodeFor(c)) {
        for (char letter : *code) {
          m.StepRotors();
          cipher += MapLetterLiteral(m.state(), m.alphabet(), letter);
        }
      }
    }
  }
};

class Batch : public ::testing::Test {
 protected:
  Batch() : message(machine) { ValidRotors(machine); }

  // The clear text for which the machine, from index `from`, puts out
  // `letters` (the machine is reciprocal).
  std::string producing(const std::string& letters, int from) {
    return LettersFrom(machine, from, letters);
  }

  Machine machine;
  Message message{machine};
};

TEST_F(Batch, EmptyTextOrInvalidRotorsChangeNothing) {
  struct Count : MessageObserver {
    int calls = 0;
    void cipherChanged(std::size_t) override { ++calls; }
  } count;
  message.addObserver(&count);
  message.CipherAll("");
  machine.setRotorType(2, 2);  // III V III
  message.CipherAll("HELLO WORLD 42.");
  EXPECT_EQ(count.calls, 0);
  EXPECT_EQ(machine.positionIndex(), 0);
  EXPECT_TRUE(message.cipherString().empty());
  message.removeObserver(&count);
}

TEST_F(Batch, DeciphersWithTheFoldingBack) {
  const std::string clear = "Attack at 0500. Isn't it? Yes\nOK";
  message.CipherAll(clear);
  const std::string cipher = message.cipherString();
  for (char c : cipher) EXPECT_TRUE(c >= 'A' && c <= 'Z');

  Machine other;
  ValidRotors(other);
  Message back(other);
  back.CipherAll(cipher);
  EXPECT_EQ(back.cipherString(), "ATTACK AT 0500. ISN'T IT? YESOK");
  EXPECT_EQ(other.positionIndex(), machine.positionIndex());
}

struct FoldCase {
  const char* name;
  const char* produced;  // what the machine puts out, letter by letter
  const char* cipher;    // the cipher string after folding
  int state;
};

void PrintTo(const FoldCase& c, std::ostream* os) {
  *os << c.name;
}

class Folding : public Batch, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(Folding, AutomatonFoldsExactlyWhereItsTableLeads) {
  const auto& c = GetParam();
  message.CipherAll(producing(c.produced, 0));
  EXPECT_EQ(message.cipherString(), c.cipher);
  EXPECT_EQ(message.foldState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, Folding,
    ::testing::Values(
        FoldCase{"space", "SPC", " ", 0}, FoldCase{"full_stop", "STP", ".", 0},
        FoldCase{"question", "QSL", "?", 0}, FoldCase{"apostrophe", "QPF", "'", 0},
        FoldCase{"digit_0", "QZA", "0", 0}, FoldCase{"digit_9", "QZJ", "9", 0},
        FoldCase{"rank_10_is_no_digit", "QZK", "QZK", 0},
        FoldCase{"q_then_full_stop", "QSTP", "Q.", 0},
        FoldCase{"q_in_state_2_restarts_nothing", "STQSL", "STQSL", 0},
        FoldCase{"s_restarts", "SSPC", "S ", 0}, FoldCase{"q_restarts", "QQZB", "Q1", 0},
        FoldCase{"qs_then_pc", "QSPC", "Q ", 0}, FoldCase{"two_groups", "SPCQPF", " '", 0},
        FoldCase{"partial_s", "XS", "XS", 1}, FoldCase{"partial_st", "ST", "ST", 2},
        FoldCase{"partial_sp", "SP", "SP", 3}, FoldCase{"partial_q", "Q", "Q", 4},
        FoldCase{"partial_qs", "QS", "QS", 5}, FoldCase{"partial_qp", "QP", "QP", 6},
        FoldCase{"partial_qz", "QZ", "QZ", 7}, FoldCase{"s_in_state_6_leads_to_0", "QPS", "QPS", 0},
        FoldCase{"q_in_state_3_leads_to_0", "SPQ", "SPQ", 0},
        FoldCase{"s_in_state_7_leads_to_0", "QZS", "QZS", 0},
        FoldCase{"q_in_state_6", "QPQ", "QPQ", 4}, FoldCase{"s_in_state_2", "STS", "STS", 1},
        FoldCase{"s_in_state_3", "SPS", "SPS", 1}, FoldCase{"q_in_state_7", "QZQ", "QZQ", 4},
        FoldCase{"t_in_state_5", "QST", "QST", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Batch, GroupsContinueAcrossRunsAndCodesInBetween) {
  // Q, then a space whose code letters do not feed the automaton, then S L:
  // the fold takes the last three characters, the space's last code letter among them.
  std::string first = producing("Q", 0);
  message.CipherAll(first + " ");
  ASSERT_EQ(message.foldState(), 4);
  const std::string head = message.cipherString().substr(0, 3);
  message.CipherAll(producing("SL", 4));
  EXPECT_EQ(message.cipherString(), head + "?");
  EXPECT_EQ(message.foldState(), 0);
}

TEST_F(Batch, FoldWithTooShortCipherStringIsSkippedAndTheRunGoesOn) {
  message.CipherAll(producing("QS", 0));
  ASSERT_EQ(message.foldState(), 5);
  message.ClearAll();  // the fold state survives the clearing
  ASSERT_EQ(message.foldState(), 5);
  message.CipherAll(producing("LAB", 2));
  EXPECT_EQ(message.cipherString(), "LAB");
  EXPECT_EQ(message.foldState(), 0);
  EXPECT_EQ(machine.positionIndex(), 5);

  // The same through Backspace: one letter left when the group completes.
  Message keyed(machine);
  const int at = machine.positionIndex();
  keyed.CipherAll(producing("AQ", at));
  keyed.ClearTextKeyPress('\b', 'A');  // undoes Q's letter; the state stays 4
  ASSERT_EQ(keyed.cipherString().size(), 1u);
  keyed.CipherAll(producing("ZB", at + 1));  // Q Z B completes; the fold takes A Z B
  EXPECT_EQ(keyed.cipherString(), "1");
  keyed.ClearAll();
  keyed.CipherAll(producing("QZ", at + 3));
  keyed.ClearAll();
  keyed.CipherAll(producing("BC", at + 5));
  EXPECT_EQ(keyed.cipherString(), "BC");  // B folded nothing, then C from state 0
}

TEST_F(Batch, LowerCaseLineBreaksAndRepeatedRuns) {
  message.CipherAll("hello\nworld\r\n");
  const std::string lower = message.cipherString();
  EXPECT_EQ(machine.positionIndex(), 10);
  Machine m2;
  ValidRotors(m2);
  Message upper(m2);
  upper.CipherAll("HELLOWORLD");
  EXPECT_EQ(lower, upper.cipherString());

  upper.CipherAll("HELLOWORLD");  // appends, from where the first run left
  EXPECT_EQ(m2.positionIndex(), 20);
  EXPECT_EQ(upper.cipherString().substr(0, lower.size()), lower);
  EXPECT_NE(upper.cipherString().substr(lower.size()), lower);
}

TEST_F(Batch, ObserversHearOnceWithTheUnchangedPrefix) {
  struct Log : MessageObserver {
    std::vector<std::size_t> prefixes;
    void cipherChanged(std::size_t p) override { prefixes.push_back(p); }
  } log;
  message.CipherAll(producing("ABCDS", 0));
  message.addObserver(&log);
  message.CipherAll(producing("XY", 5));
  message.CipherAll(producing("SPC", 7));  // a fold that reaches back into the earlier run
  message.CipherAll(producing("S", 10));
  message.CipherAll(producing("PC", 11));
  EXPECT_EQ(message.cipherString(), "ABCDSXY  ");
  EXPECT_EQ(log.prefixes, (std::vector<std::size_t>{5, 7, 8, 8}));
  message.removeObserver(&log);
}

struct AgreementCase {
  const char* name;
  const char* pool;     // the characters a clear text is drawn from
  std::size_t maxSize;  // texts are 1 to maxSize characters
  bool decipher;        // run the cipher text of the drawn text instead
};

void PrintTo(const AgreementCase& c, std::ostream* os) {
  *os << c.name;
}

// Random texts over many settings: the run agrees with the reference, and
// the streamed run (any chunking) gives the same bytes as the one in memory.
// Long texts of letters only cross the table's end and the run's blocks;
// deciphering puts a group to fold every few letters.
class BatchAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(BatchAgreement, MatchesReferenceAndStreamingAtAnyChunking) {
  const auto& param = GetParam();
  const std::string pool = param.pool;
  std::mt19937 rng(12345);
  for (int trial = 0; trial < 40; ++trial) {
    Machine a, b, c, sender;
    std::array<int, 5> types{0, 1, 2, 3, 4};
    std::shuffle(types.begin(), types.end(), rng);
    if (trial % 10 == 0 && !param.decipher) types[2] = types[0];  // now and then invalid
    Alphabet plug = InitialAlphabet();
    for (int s = 0; s < trial % 9; ++s) std::swap(plug[rng() % 26], plug[rng() % 26]);
    // Half the runs start just before the positions wrap around.
    const int start = trial % 2 ? kPositions - 1 - static_cast<int>(rng() % 300)
                                : static_cast<int>(rng() % kPositions);
    for (Machine* m : {&a, &b, &c, &sender}) {
      for (int slot = 0; slot < kSlots; ++slot) m->setRotorType(slot, types[slot]);
      m->setAlphabet(plug);
      m->setPositionIndex(start);
    }
    std::string text(1 + rng() % param.maxSize, ' ');
    for (char& ch : text) ch = pool[rng() % pool.size()];
    if (param.decipher) {
      Message sent(sender);
      sent.CipherAll(text);
      text = sent.cipherString();
      if (text.empty()) continue;
    }

    Message whole(a);
    whole.CipherAll(text);
    Reference ref;
    ref.run(b, text);
    ASSERT_TRUE(whole.cipherString() == ref.cipher) << "trial " << trial;
    ASSERT_EQ(whole.foldState(), ref.state) << "trial " << trial;
    ASSERT_EQ(a.positionIndex(), b.positionIndex());

    Message streamed(c);
    std::string written;
    const std::size_t maxChunk = trial % 3 == 0 ? 40 : 9000;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t n = std::min<std::size_t>(text.size() - at, 1 + rng() % maxChunk);
      streamed.CipherAll(std::string_view(text).substr(at, n));
      at += n;
      written += streamed.settledCipher();
      streamed.forgetSettled(streamed.settledCipher().size());
    }
    written += streamed.cipherString();
    ASSERT_TRUE(written == whole.cipherString()) << "trial " << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BatchAgreement,
    ::testing::Values(
        AgreementCase{"mixed", "ABCDEFGHIJKLMNOPQRSTUVWXYZSSSQQQPPPabcxyz .?'0123456789,\n\x80\xff",
                      3000, false},
        AgreementCase{"mixed_long", "QSLPFTZABCJKqs .?'0123456789,\n\x80", 20000, false},
        AgreementCase{"letters", "ABCDEFGHIJKLMNOPQRSTUVWXYZqsptzQSPTZ", 20000, false},
        AgreementCase{"decipher_prose", "ETAOINSHRDLU     .?.?'.'0123456789", 9000, true},
        AgreementCase{"decipher_words", "ETAOINSHRDLUCMWFGYPBVK ", 20000, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zerbin

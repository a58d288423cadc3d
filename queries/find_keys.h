// The keys --find compares names by, beyond the name itself: code page
// 437 text in (the data's names, or typed text once folded by the name
// rule), letters and digits out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace queries {

// How a key writes the German letters: Ä Ö Ü as A O U, or as AE OE UE; ß
// is SS in both.
enum class Umlauts : uint8_t { Plain, SpelledOut };

// The letters and digits of a text, capitals, the umlauts as asked ("VÖLS
// AM SCHLERN": VOLSAMSCHLERN or VOELSAMSCHLERN).
std::string LetterKey(std::string_view cp437, Umlauts umlauts = Umlauts::Plain);
// The runs of letters and digits of a text, each as LetterKey writes it.
std::vector<std::string> KeyWords(std::string_view cp437, Umlauts umlauts = Umlauts::Plain);

// A name without what its brackets add: "SAN BARTOLOMEO (REGGIO NELL'EMILIA)"
// is SAN BARTOLOMEO; a name without brackets is itself.
std::string_view OwnName(std::string_view cp437);

// The small words a name may hold or leave out without being another name:
// articles, prepositions and conjunctions (E, ED, DI, DEL, LA, AN, DER ...).
bool IsStopWord(std::string_view word);

// The saints' words and their abbreviations. A word of a class stands for
// its readings: S for SAN, SANTO, SANTA and SANT'; STA for SANTA; STO for
// SANTO; SS for SANTI; ST for SAINT and SANKT; SANKT for ST.
bool IsAbbreviation(std::string_view word);
const std::vector<std::string>& ReadingsOf(std::string_view abbreviation);
// A class key shared by every word one of these may stand for ("#S" for
// SAN, SANTO, SANTA, SANT, S, STA and STO; "#SS"; "#ST"), or empty.
std::string_view SaintClass(std::string_view word);
// Whether a typed word matches a word of a name, either of them written
// out or abbreviated.
bool WordsMatch(std::string_view typed, std::string_view stored);

// The words of a typed text as the words step reads them: the
// abbreviations S. S.TA S.TO STA. STO. SS. ST. (with or without their
// period) as one word each (S, STA, STO, SS, ST), every other run of
// letters and digits as KeyWords writes it.
std::vector<std::string> TypedWords(std::string_view foldedCp437);

// The typed text with its abbreviations written out, as letter keys: one
// key for each way of reading them, at most kMostReadings (the first ones
// in the order of the table above, the last abbreviation varying
// fastest). Empty when the text holds no abbreviation, or nothing else.
constexpr size_t kMostReadings = 64;
std::vector<std::string> SaintReadings(std::string_view foldedCp437);

}  // namespace queries

#pragma once

#include <QStringList>
#include <cstdint>

// Numbers as a reader says them, in American English words.
namespace follow {

// 0 to 999 999 999 999 999: "one hundred twenty three"; negative numbers start with "minus".
QStringList cardinalWords(std::int64_t n);
// "first", "twenty second", "one hundredth".
QStringList ordinalWords(std::int64_t n);
// The ways a year is said, the usual one first: 1999 "nineteen ninety nine", 2019 "twenty
// nineteen" and "two thousand nineteen", 2005 "two thousand five" and "twenty oh five".
QList<QStringList> yearReadings(int year);
// The digits after a decimal point, one by one: "point five", "point zero seven".
QStringList decimalWords(const QString& digitsAfterPoint);
// A word that only says part of a number ("twenty", "hundred", "first", "oh", "point"). Numbers
// recur all through a script and the recogniser makes them up from noise, so they tell little
// about where a reader is.
bool isNumberWord(const QString& word);

} // namespace follow

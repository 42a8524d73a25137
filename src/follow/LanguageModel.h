#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// A trigram language model of a script's own words, in the ARPA text form the recogniser reads.
// Word order is what lets the recogniser tell the script's sentences from noise, so the model
// learns nothing but the script.
namespace follow {

// Each sentence is framed by <s> and </s>; probabilities use absolute discounting with back-off.
QByteArray trigramModel(const QList<QStringList>& sentences);

} // namespace follow

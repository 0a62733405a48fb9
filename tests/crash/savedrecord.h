#pragma once

#include "roster/roster.h"

// The record the saver writes as save number `save` of its run number `run`. Every field follows
// from the two numbers, so a test can tell a whole record from a damaged one. Text lengths vary up
// to some kilobytes, so a save spans many bytes and a kill can land inside one.
inline WrestlerRecord savedRecord(int run, int save) {
    const int spread = (run * 131 + save * 977) % 4000;
    WrestlerRecord record;
    record.Name = QStringLiteral("run %1 save %2").arg(run).arg(save);
    record.Abbreviation = QStringLiteral("R%1S%2").arg(run).arg(save);
    record.Weight = QString::number(200 + save % 150);
    record.Height = QStringLiteral("6'%1").arg(save % 12);
    record.Category = static_cast<std::int16_t>(save % 5);
    record.Style = static_cast<std::int16_t>(save % 6);
    record.FinisherName = QString(spread, QLatin1Char('f')) + QStringLiteral(" \"Driver\"");
    record.FinisherType = static_cast<std::int16_t>(run % 5);
    record.ManagerStyle = static_cast<std::int16_t>((run + save) % 5);
    record.ManagerName = QString(4000 - spread, QLatin1Char('m'));
    return record;
}

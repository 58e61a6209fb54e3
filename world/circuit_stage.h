#pragma once
// circuit_stage: the two-resistor DC circuit board.
//
// build_circuit(topology): source, R1 and R2 (`moving.r1`, `moving.r2`; series: both on the top
// rail, parallel: R1 on the top rail and R2 on a lower branch at the same x), the wire loop with
// a gap for the source switch (`moving.switch`), the red bypass wire (`moving.bypass`, hidden) and
// the meter caption (`moving.meter`). Any topology other than "parallel" draws the series board.
//
// resistor_wire(a, b, components) draws a wire from a to b that breaks 0.65 m on each side of
// every resistor centre lying on it (same z, x strictly between); a leg that changes z or runs
// toward -x is one plain wire. The centres must be listed in increasing x along each rail.
//
// present_circuit: meter text, switch lifted open, resistor bodies amber while they conduct and
// lifted out of the board when disconnected, bypass shown when set.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QVector3D>

class stage_host;

class circuit_stage {
public:
  static constexpr float LEAD_HALF_LENGTH = 0.65f;
  static constexpr float WIRE_RADIUS = 0.035f;
  static constexpr const char* WIRE_COLOUR = "78bfbd";

  static void build_circuit(stage_host& host, const QString& topology = QStringLiteral("series"));
  static void resistor_wire(stage_host& host, const QVector3D& a, const QVector3D& b,
                            const QList<QVector3D>& components);
  // The resistor centres of a topology: R1 first.
  static QList<QVector3D> resistor_centres(const QString& topology);
  static void present_circuit(stage_host& host, const QVariantMap& values);
};

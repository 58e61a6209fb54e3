#pragma once
// ai_service_endpoint: where the AI client sends its requests. The game always uses maker():
// the origin the game was built with, the system's certificate authorities and the real
// time-outs. Only code can make another endpoint (tests point the client at their local HTTPS
// service with its own test authority and shortened timers); no file, switch or environment
// variable can redirect the client.
#include <QList>
#include <QSslCertificate>
#include <QString>

#include "professionals/ai_service_settings.h"

struct ai_service_endpoint {
  QString origin;                              // "https://host[:port]", no trailing slash
  QList<QSslCertificate> extra_authorities;    // trusted besides the system's
  double timeout_scale = 1.0;                  // multiplies the 20 s and 40 s time-outs

  static ai_service_endpoint maker() { return {ai_service_settings::origin(), {}, 1.0}; }
};

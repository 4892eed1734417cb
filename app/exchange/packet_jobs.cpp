// The packet jobs behind the semaphores, the area list and start-up.

#include "app/exchange/packet_jobs.h"

#include "app/scan/semaphores.h"

void InstallPacketJobs() {
  semaphore_jobs.import_qwk = ImportQwkPacket;
  semaphore_jobs.export_qwk = ExportQwkReplies;
  semaphore_jobs.import_soup = ImportSoupPacket;
  semaphore_jobs.export_soup = ExportSoupReplies;
}

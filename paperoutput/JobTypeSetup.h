#pragma once

namespace ard::paperoutput {

struct _PaperOutputContext;

// Opens the setup dialog of the record's job type: saved job (3), secure print (6) or
// delayed print (7); the record changes only on OK. Other job types open nothing here.
void RunJobTypeSetup(_PaperOutputContext& ctx);

}  // namespace ard::paperoutput

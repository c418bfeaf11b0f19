#pragma once

namespace ard::paperoutput {

struct _PaperOutputContext;

// Opens the setup dialog of the record's job type: saved job (3), secure print (6) or
// delayed print (7), or the LAN fax setup (5); the record changes only on OK. Other job
// types open nothing here.
void RunJobTypeSetup(_PaperOutputContext& ctx);
// The LAN fax setup over the record's fax options and recipients, made empty first when
// the record has none (they stay the record's whatever the result): 1 OK, 2 cancelled, or
// the status of loading the dialog.
int RunFaxSetup(_PaperOutputContext& ctx);

}  // namespace ard::paperoutput

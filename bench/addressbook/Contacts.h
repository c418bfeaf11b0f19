// The benchmarks' contacts: a deterministic vCard stream of n persons, half of them
// vCard 3.0 and half 4.0, each with one to three numbers (work fax, mobile, home fax) and
// an e-mail address, a member of one or two of 20 groups, with names in several scripts
// and a long unmodelled line folded at 75 octets.
#pragma once
#include <string>

namespace ard::bench {

std::string MakeContacts(int n);

}  // namespace ard::bench

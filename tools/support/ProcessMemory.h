#pragma once

// The resident memory of this process in MB, where the system tells it (Linux); 0 elsewhere.
double residentMb();

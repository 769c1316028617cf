#pragma once

class QIcon;

// The program's icon, painted at the sizes window managers and task bars ask for; every
// window of the program carries it.
QIcon ProgramIcon();

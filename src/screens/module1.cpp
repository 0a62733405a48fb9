#include "screens/module1.h"

#include "runtime/screenswitch.h"
#include "screens/mains.h"

void Main() {
    ShowScreen(new Mains);
}

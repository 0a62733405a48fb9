/*
 * Each call builds a new menu and hands it to ShowScreen.
 */
#include "screens/module1.h"

#include "app/screen.h"
#include "screens/mains.h"

void Main() {
    ShowScreen(new Mains);
}

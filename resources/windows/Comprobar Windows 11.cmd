@echo off
rem Velmora: the Windows 11 check in a console window of its own, which stays open
rem until Enter is pressed. ASCII only: cmd reads this file in the OEM code page.
start "Velmora - Windows 11" "%~dp0velmora-report.exe" --requisitos

// A Modbus TCP server on libmodbus: port, base value. Holding and input
// registers 0..99 hold base + their address; one client at a time.
#include <modbus.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", std::atoi(argv[1]));
    modbus_mapping_t* map = modbus_mapping_new(0, 0, 100, 100);
    if (!ctx || !map)
        return 1;
    for (int address = 0; address < 100; ++address) {
        map->tab_registers[address] = static_cast<std::uint16_t>(std::atoi(argv[2]) + address);
        map->tab_input_registers[address] = map->tab_registers[address];
    }
    int server = modbus_tcp_listen(ctx, 1);
    if (server < 0)
        return 1;
    for (;;) {
        const int client = modbus_tcp_accept(ctx, &server);
        if (client < 0)
            return 1;
        std::uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
        for (;;) {
            const int length = modbus_receive(ctx, request);
            if (length > 0)
                modbus_reply(ctx, request, length, map);
            else if (length < 0)
                break;
        }
        close(client);
    }
}
